#include <gtest/gtest.h>

#include "macros/MacroAssignment.h"

namespace {

const std::vector<std::string> kNames = {"Intro", "a,b", "Loop"};

TEST(MacroAssignment, ReadsTheMacroAndItsPlayMode) {
    struct Case {
        const char* text;
        KeyFunction want;
    };
    const Case cases[] = {
        {"macro:loop", {kFunctionMacroMode, 2, 0}},
        {" MACRO:Intro , hold ", {kFunctionMacroMode, 0, 2}},
        {"macro:Intro,repeat", {kFunctionMacroMode, 0, 1}},
        {"macro:Intro,mode3", {kFunctionMacroMode, 0, 3}},
        {"macro:Loop,255", {kFunctionMacroRepeat, 2, 255}},
        {"macro:a,b,once", {kFunctionMacroMode, 1, 0}},  // only the last comma starts the mode
    };
    for (const Case& c : cases) {
        const ParsedMacroAssignment parsed = ParseMacroAssignment(c.text, kNames);
        ASSERT_TRUE(parsed.Ok()) << c.text << ": " << parsed.error;
        EXPECT_EQ(parsed.function, c.want) << c.text;
        EXPECT_EQ(
            ParseMacroAssignment(MacroAssignmentText(parsed.function, kNames), kNames).function,
            c.want)
            << "printed form of " << c.text << " reads back";
    }
}

TEST(MacroAssignment, RefusesWhatNamesNoMacroOrMode) {
    for (const char* text :
         {"macro:", "macro: ,once", "macro:Outro", "macro:Loop,0", "macro:Loop,256",
          "macro:Loop,3x", "macro:Loop,forever", "mouse:left"}) {
        EXPECT_FALSE(ParseMacroAssignment(text, kNames).Ok()) << text;
    }
    EXPECT_FALSE(ParseMacroAssignment("macro:Intro", {}).Ok());
    EXPECT_EQ(MacroAssignmentText({kFunctionMacroMode, 3, 0}, kNames), "")
        << "a macro beyond the library has no name";
}

}  // namespace
