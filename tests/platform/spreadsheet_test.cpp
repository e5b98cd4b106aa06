/*
 * Checks how a Spreadsheet reads typed entries, resolves cell addresses and turns a workbook into
 * a file. AddWorkbook has to come first, since cell changes and SetVisible throw without a
 * workbook. SetVisible(true) then writes an .xlsx file and passes its path to the opener callback,
 * whose return value decides Opened(). Bad addresses, unsupported formats and failed writes
 * surface as SpreadsheetError.
 */
#include "platform/spreadsheet.h"

#include <gtest/gtest.h>

#include <QDir>

#include "support/test_env.h"
#include "support/test_scope.h"

namespace veltrane::platform {
namespace {

// Each test gets its own temporary folder, its own sheet and an opener that notes the paths
// instead of starting a program.
class SpreadsheetTest : public test::ScopedTest {
 protected:
  // Keep folder and opened above sheet: members are built in this order, and the sheet's
  // initializer reads the folder's path.
  test::TempFolder folder;
  QStringList opened;
  Spreadsheet sheet{[this](const QString& path) {
                      opened << path;
                      return true;
                    },
                    folder.Path()};
};

TEST_F(SpreadsheetTest, EntriesAreTakenAsTyped) {
  sheet.AddWorkbook();
  struct Case {
    const char* entry;
    std::optional<QString> text;
    std::optional<double> number;
    const char* numberFormat;  // shows the number as it was typed
  };
  // A leading apostrophe forces text and is dropped, so '001 keeps its zeros while 001 becomes the
  // number 1. A number gets a format only when typed with decimals or a thousands comma: -6.0
  // gives "0.0" and 2,500 gives "#,##0". What does not parse as a number, such as 12abc, stays
  // text.
  const Case cases[] = {
      {"'001", QString("001"), std::nullopt, ""},
      {"001", std::nullopt, 1.0, ""},
      {"-6.0", std::nullopt, -6.0, "0.0"},
      {"1,234.5", std::nullopt, 1234.5, "#,##0.0"},
      {"2,500", std::nullopt, 2500, "#,##0"},
      {"11.984", std::nullopt, 11.984, "0.000"},
      {"7", std::nullopt, 7, ""},
      {"'", QString(""), std::nullopt, ""},
      {"", std::nullopt, std::nullopt, ""},
      {"12abc", QString("12abc"), std::nullopt, ""},
      {"' lead", QString(" lead"), std::nullopt, ""},
  };
  int col = 0;
  for (const Case& c : cases) {
    // Each entry gets a column of its own in row 1, so no case sees what an earlier one left in a
    // cell.
    sheet.SetCellValue(1, ++col, QString::fromUtf8(c.entry));
    const Spreadsheet::Cell cell = sheet.CellAt(1, col);
    EXPECT_EQ(cell.text, c.text) << c.entry;
    EXPECT_EQ(cell.number, c.number) << c.entry;
    EXPECT_EQ(cell.numberFormat, QString(c.numberFormat)) << c.entry;
  }
  // A cell entered again loses the format of its earlier number.
  sheet.SetCellValue(1, 3, "'text");
  EXPECT_EQ(sheet.CellAt(1, 3).numberFormat, QString());
}

TEST_F(SpreadsheetTest, RangesAndAddresses) {
  sheet.AddWorkbook();
  EXPECT_EQ(sheet.ColumnAddressLocal(9), "$I:$I");
  EXPECT_EQ(sheet.ColumnAddressLocal(27), "$AA:$AA");
  // Letters count in base 26 without a zero: 78 is 2 * 26 + 26, hence B and Z.
  EXPECT_EQ(LettersOfColumn(78), "BZ");
  EXPECT_EQ(ColumnOfLetters("bz"), 78);
  // XFD, column 16384, is the last one; a name past it gives 0, which is no valid column.
  EXPECT_EQ(ColumnOfLetters("XFE"), 0);

  sheet.SetFontBold("A1:BZ1", true);
  EXPECT_TRUE(sheet.CellAt(1, 78).bold);
  EXPECT_FALSE(sheet.CellAt(1, 79).bold);
  EXPECT_FALSE(sheet.CellAt(2, 1).bold);
  // Dollar signs and lower-case letters are accepted in an address.
  sheet.SetInteriorColor("$c$3", 0x824EFC);
  EXPECT_EQ(sheet.CellAt(3, 3).fill, 0x824EFCu);
  // Corners in either order cover the same block.
  sheet.SetFontBold("C5:B4", true);
  EXPECT_TRUE(sheet.CellAt(4, 2).bold);
  EXPECT_TRUE(sheet.CellAt(5, 3).bold);

  // Among these are a row 0, three corners and a column past XFD. A1:XFD1048576 has two valid
  // corners but spans the whole grid, over 17 billion cells, and is refused as well.
  for (const char* bad : {"", "A0", "1A", "A1:B2:C3", "XFE1", "A1:XFD1048576", "A1B"}) {
    EXPECT_THROW(sheet.SetFontBold(bad, true), SpreadsheetError) << bad;
  }
  // Rows and columns count from 1.
  EXPECT_THROW(sheet.SetCellValue(0, 1, "x"), SpreadsheetError);
  EXPECT_THROW(sheet.ColumnAddressLocal(0), SpreadsheetError);
}

TEST_F(SpreadsheetTest, ThePlainTableFormatClearsTheLookInsideItsBlockOnly) {
  sheet.AddWorkbook();
  sheet.SetCellValue(1, 1, "'Title");
  sheet.SetFontBold("A1:C3", true);
  sheet.SetInteriorColor("A1:C3", 0x112233);
  // The block is A1 to B2, so C3 and C1 below keep the bold and the fill that A1:C3 was given.
  sheet.AutoFormat("a1", "B2", 0);
  EXPECT_FALSE(sheet.CellAt(1, 1).bold);
  EXPECT_FALSE(sheet.CellAt(2, 2).fill.has_value());
  EXPECT_EQ(sheet.CellAt(1, 1).text, QString("Title"));
  EXPECT_TRUE(sheet.CellAt(3, 3).bold);
  EXPECT_TRUE(sheet.CellAt(1, 3).fill.has_value());
  // Format 0 is accepted here; 1 is an error.
  EXPECT_THROW(sheet.AutoFormat("a1", "B2", 1), SpreadsheetError);
}

TEST_F(SpreadsheetTest, NothingRunsWithoutAWorkbookAndAWorkbookNoProgramOpensIsStillWritten) {
  EXPECT_THROW(sheet.SetCellValue(1, 1, "x"), SpreadsheetError);
  EXPECT_THROW(sheet.SetVisible(true), SpreadsheetError);
  EXPECT_TRUE(opened.isEmpty());

  Spreadsheet refused([](const QString&) { return false; }, folder.Path());
  refused.AddWorkbook();
  // An opener that returns false is not an error: the file stays written and only Opened() tells.
  EXPECT_NO_THROW(refused.SetVisible(true));
  EXPECT_FALSE(refused.Opened());
  // The file is there for the user; a second workbook never overwrites it.
  EXPECT_TRUE(QFileInfo::exists(refused.WrittenPath()));
  // This sheet writes to the same folder as the refused one, so its file names must differ from
  // that file as well as from each other.
  sheet.AddWorkbook();
  sheet.SetVisible(true);
  EXPECT_TRUE(sheet.Opened());
  sheet.AddWorkbook();
  sheet.SetVisible(true);
  ASSERT_EQ(opened.size(), 2);
  EXPECT_NE(opened[0], opened[1]);
  EXPECT_NE(opened[0], refused.WrittenPath());
}

TEST_F(SpreadsheetTest, AWorkbookIsNamedForWhatItHoldsInTheUsersFolder) {
  struct Case {
    const char* name;
    const char* begins;
  };
  // Characters such as slashes, colons and brackets turn into spaces, runs of spaces shrink to
  // one, and dots at the ends go. A name with nothing left becomes "Book". The space ending each
  // expected start shows that more follows the name.
  const Case cases[] = {
      {"PO0000004", "PO0000004 "},
      {"ÉCOLE1", "ÉCOLE1 "},
      {"東京", "東京 "},
      {"Cost History for Item (Part Number) A/B:C", "Cost History for Item Part Number A B C "},
      {"[22] AGING REPORT (PO).", "22 AGING REPORT PO "},
      {"../../etc", "etc "},
      {"  ", "Book "},
      {"./.", "Book "},
  };
  for (const Case& c : cases) {
    // No folder given: the workbook folder, which the tests keep apart.
    Spreadsheet named([](const QString&) { return true; }, QString(), QString::fromUtf8(c.name));
    named.AddWorkbook();
    named.SetVisible(true);
    const QFileInfo written(named.WrittenPath());
    // For "../../etc" this shows that the name cannot lead out of the workbook folder.
    EXPECT_EQ(written.absolutePath(), QDir(WorkbookFolder()).absolutePath()) << c.name;
    EXPECT_TRUE(written.fileName().startsWith(QString::fromUtf8(c.begins))) << written.fileName().toStdString();
    EXPECT_TRUE(written.fileName().endsWith(".xlsx")) << c.name;
    EXPECT_TRUE(written.exists()) << c.name;
  }
}

TEST_F(SpreadsheetTest, AWorkbookThatCannotBeWrittenIsAnError) {
  // A plain file at this path means no folder can be made beneath it.
  const QString blocker = folder.File("blocker");
  QFile f(blocker);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  // The folder's place is taken by a file.
  Spreadsheet blocked([](const QString&) { return true; }, blocker + "/workbooks");
  blocked.AddWorkbook();
  // The error comes only now, because AddWorkbook writes nothing to disk.
  EXPECT_THROW(blocked.SetVisible(true), SpreadsheetError);
}

}  // namespace
}  // namespace veltrane::platform
