/*
 * Parses property lists from text and checks the values of a good one and the rejection of broken
 * ones. Dictionaries keep the order of the file beside lookup by key, and a failed parse gives a
 * null value and a log line with the name passed in.
 */
#include <engine/PropertyList.h>

#include "EngineFixture.h"

namespace {

using engine::PropertyList;

class PropertyListTest : public EngineFixture {};

TEST_F(PropertyListTest, ReadsNestedValuesInFileOrder) {
    const PropertyList list = PropertyList::parse(R"(<?xml version="1.0"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "x">
<plist version="1.0"><dict>
  <!-- a comment -->
  <key>name</key><string>a &amp; b</string>
  <key>count</key><integer>-3</integer>
  <key>rate</key><real>0.25</real>
  <key>on</key><true/>
  <key>items</key><array><string>x</string><dict/><false/></array>
  <key>empty</key><string/>
  <key>pieces</key><string>&#x41;<![CDATA[<b>]]><!-- c -->z</string>
</dict></plist>)",
                                                  "test");
    ASSERT_TRUE(list.isDictionary());
    EXPECT_EQ(list["name"].asString(), "a & b");
    EXPECT_EQ(list["count"].asDouble(), -3);
    EXPECT_EQ(list["rate"].asDouble(), 0.25);
    // Booleans can be read as numbers: true is 1.
    EXPECT_EQ(list["on"].asDouble(), 1);
    ASSERT_EQ(list["items"].asArray().size(), 3u);
    EXPECT_TRUE(list["items"].asArray()[1].isDictionary());
    EXPECT_EQ(list["empty"].asString(), "");
    // Four pieces join into one string: the character reference gives "A", the CDATA section keeps
    // "<b>" as text, the comment vanishes and "z" follows.
    EXPECT_EQ(list["pieces"].asString(), "A<b>z");
    // Looking up a missing key gives a null value, unlike the empty string stored under "empty".
    EXPECT_TRUE(list["absent"].isNull());
    EXPECT_EQ(list.asDictionary().front().first, "name");
}

TEST_F(PropertyListTest, MalformedTextsGiveNullWithALogLine) {
    // 200 arrays opened and never closed, so the text is both deeply nested and cut short.
    std::string deep;
    for (int i = 0; i < 200; ++i)
        deep += "<array>";
    const std::string cases[] = {
        "",
        "<plist><dict><key>a</key></dict></plist>",
        "<plist><dict><string>no key</string></dict></plist>",
        "<plist><integer>12x</integer></plist>",
        "<plist><dict><key>a</key><string>open",
        "<plist><teapot/></plist>",
        deep,
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        // Without this, the line logged by an earlier case would satisfy the check for the later
        // ones.
        clearLog();
        EXPECT_TRUE(PropertyList::parse(text, "broken.plist").isNull());
        EXPECT_TRUE(logged("broken.plist is not a valid property list"));
    }
}

}  // namespace
