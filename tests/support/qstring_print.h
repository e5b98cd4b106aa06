#pragma once
// Readable failure messages for Qt text: gtest finds this by the argument's
// type and prints the text in quotes instead of its bytes.

#include <QString>
#include <ostream>

void PrintTo(const QString& s, std::ostream* os);
