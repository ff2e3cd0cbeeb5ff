/*
 * Pins down ParseHtmlColor: a # with three, six or eight hex digits is read, a short digit is
 * doubled (8 becomes 0x88), alpha defaults to 1, and malformed strings give no value.
 */
#include <gtest/gtest.h>

#include "Util/HtmlColor.h"

using Tovalen::GameClient::ParseHtmlColor;

TEST(HtmlColor, ReadsTheTableFormsAndRejectsTheRest) {
    auto c = ParseHtmlColor("#301048");
    ASSERT_TRUE(c);
    EXPECT_FLOAT_EQ(c->r, 0x30 / 255.0f);
    EXPECT_FLOAT_EQ(c->g, 0x10 / 255.0f);
    EXPECT_FLOAT_EQ(c->b, 0x48 / 255.0f);
    EXPECT_FLOAT_EQ(c->a, 1.0f);
    EXPECT_FLOAT_EQ(ParseHtmlColor("#F80")->g, 0x88 / 255.0f);
    EXPECT_FLOAT_EQ(ParseHtmlColor("#00000080")->a, 0x80 / 255.0f);
    for (const char* bad : {"", "301048", "#30104", "#3010489", "#30104g", "# 301048", "#"})
        EXPECT_FALSE(ParseHtmlColor(bad).has_value()) << bad;
}
