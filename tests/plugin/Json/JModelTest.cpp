#include <gtest/gtest.h>
#include "Tovalen/Plugin/Json/Json.h"
using namespace Tovalen::Plugin::Json;
TEST(JModel, Smoke) { auto o = JObject::Parse(R"({"a":1})"); ASSERT_TRUE(o); EXPECT_EQ(o->At("a")->AsInt(), 1); }
