#include "platform/spreadsheet.h"

#include <gtest/gtest.h>

#include <QDir>

#include "support/test_env.h"
#include "support/test_scope.h"

namespace veltrane::platform {
namespace {

class SpreadsheetTest : public test::ScopedTest {
 protected:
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
  };
  const Case cases[] = {
      {"'001", QString("001"), std::nullopt},
      {"001", std::nullopt, 1.0},
      {"-6.0", std::nullopt, -6.0},
      {"1,234.5", std::nullopt, 1234.5},
      {"'", QString(""), std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"12abc", QString("12abc"), std::nullopt},
      {"' lead", QString(" lead"), std::nullopt},
  };
  int col = 0;
  for (const Case& c : cases) {
    sheet.SetCellValue(1, ++col, QString::fromUtf8(c.entry));
    const Spreadsheet::Cell cell = sheet.CellAt(1, col);
    EXPECT_EQ(cell.text, c.text) << c.entry;
    EXPECT_EQ(cell.number, c.number) << c.entry;
  }
}

TEST_F(SpreadsheetTest, RangesAndAddresses) {
  sheet.AddWorkbook();
  EXPECT_EQ(sheet.ColumnAddressLocal(9), "$I:$I");
  EXPECT_EQ(sheet.ColumnAddressLocal(27), "$AA:$AA");
  EXPECT_EQ(LettersOfColumn(78), "BZ");
  EXPECT_EQ(ColumnOfLetters("bz"), 78);
  EXPECT_EQ(ColumnOfLetters("XFE"), 0);

  sheet.SetFontBold("A1:BZ1", true);
  EXPECT_TRUE(sheet.CellAt(1, 78).bold);
  EXPECT_FALSE(sheet.CellAt(1, 79).bold);
  EXPECT_FALSE(sheet.CellAt(2, 1).bold);
  sheet.SetInteriorColor("$c$3", 0x824EFC);
  EXPECT_EQ(sheet.CellAt(3, 3).fill, 0x824EFCu);
  // Corners in either order cover the same block.
  sheet.SetFontBold("C5:B4", true);
  EXPECT_TRUE(sheet.CellAt(4, 2).bold);
  EXPECT_TRUE(sheet.CellAt(5, 3).bold);

  for (const char* bad : {"", "A0", "1A", "A1:B2:C3", "XFE1", "A1:XFD1048576", "A1B"}) {
    EXPECT_THROW(sheet.SetFontBold(bad, true), SpreadsheetError) << bad;
  }
  EXPECT_THROW(sheet.SetCellValue(0, 1, "x"), SpreadsheetError);
  EXPECT_THROW(sheet.ColumnAddressLocal(0), SpreadsheetError);
}

TEST_F(SpreadsheetTest, ThePlainTableFormatClearsTheLookInsideItsBlockOnly) {
  sheet.AddWorkbook();
  sheet.SetCellValue(1, 1, "'Title");
  sheet.SetFontBold("A1:C3", true);
  sheet.SetInteriorColor("A1:C3", 0x112233);
  sheet.AutoFormat("a1", "B2", 0);
  EXPECT_FALSE(sheet.CellAt(1, 1).bold);
  EXPECT_FALSE(sheet.CellAt(2, 2).fill.has_value());
  EXPECT_EQ(sheet.CellAt(1, 1).text, QString("Title"));
  EXPECT_TRUE(sheet.CellAt(3, 3).bold);
  EXPECT_TRUE(sheet.CellAt(1, 3).fill.has_value());
  EXPECT_THROW(sheet.AutoFormat("a1", "B2", 1), SpreadsheetError);
}

TEST_F(SpreadsheetTest, NothingRunsWithoutAWorkbookAndAFailedOpenIsAnError) {
  EXPECT_THROW(sheet.SetCellValue(1, 1, "x"), SpreadsheetError);
  EXPECT_THROW(sheet.SetVisible(true), SpreadsheetError);
  EXPECT_TRUE(opened.isEmpty());

  Spreadsheet refused([](const QString&) { return false; }, folder.Path());
  refused.AddWorkbook();
  try {
    refused.SetVisible(true);
    ADD_FAILURE() << "no error";
  } catch (const SpreadsheetError& e) {
    EXPECT_TRUE(e.Text().startsWith("Spreadsheet: 1007: No program opened the workbook"));
  }
  // The file was written all the same; a second workbook never overwrites it.
  EXPECT_TRUE(QFileInfo::exists(refused.WrittenPath()));
  sheet.AddWorkbook();
  sheet.SetVisible(true);
  sheet.AddWorkbook();
  sheet.SetVisible(true);
  ASSERT_EQ(opened.size(), 2);
  EXPECT_NE(opened[0], opened[1]);
  EXPECT_NE(opened[0], refused.WrittenPath());
}

TEST_F(SpreadsheetTest, AWorkbookThatCannotBeWrittenIsAnError) {
  const QString blocker = folder.File("blocker");
  QFile f(blocker);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  // The folder's place is taken by a file.
  Spreadsheet blocked([](const QString&) { return true; }, blocker + "/workbooks");
  blocked.AddWorkbook();
  EXPECT_THROW(blocked.SetVisible(true), SpreadsheetError);
}

}  // namespace
}  // namespace veltrane::platform
