#include "DataModel/DAO/TextTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A table's cells stay valid for as long as the table or a copy of it: a copy outlives the
// original and the text it viewed, texts larger than a storage block included.
TEST(TextTableTest, CellsOutliveTheOriginalAndTheTextTheyView) {
    const std::string large(100'000, 'x');
    TextTable copy;
    {
        auto text = std::make_shared<const std::string>("viewed text");
        TextTable table;
        table.keep(text);
        table.addCell(std::string_view(*text).substr(0, 6));
        table.addCell(table.own(large));
        table.addCell(table.own("owned"));
        table.endRow();
        table.addCell(table.own(""));
        table.endRow();
        copy = table;
    }
    EXPECT_EQ(copy.toRows(), (TextRows{{"viewed", large, "owned"}, {""}}));
}

TEST(TextTableTest, ACancelledRowLeavesTheRowsBeforeIt) {
    TextTable table{{"1", "a"}};
    table.addCell(table.own("2"));
    table.cancelRow();
    table.addCell(table.own("3"));
    table.addCell(table.own("c"));
    table.endRow();
    EXPECT_EQ(table, (TextTable{{"1", "a"}, {"3", "c"}}));
    EXPECT_NE(table, (TextTable{{"1", "a"}, {"3"}}));
}
