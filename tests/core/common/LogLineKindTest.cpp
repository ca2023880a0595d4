/*
 * Checks how log lines are classed by their leading character: the colour each gets, the "% "
 * status lines sent to the status bar with the prefix stripped, and the masking of password
 * commands before they reach the log.
 */
#include <gtest/gtest.h>

#include "core/common/LogLineKind.h"

namespace {

// For "<" reply lines, 4xx and 5xx codes show red; other codes, non-numeric text and a bare "<"
// stay green.
TEST(LogLineKind, ColoursFollowTheFirstCharacters) {
  struct Case {
    const char* line;
    TColor color;
  } cases[] = {
      {"~ Looking up ftp.example.com", RGBToColor(128, 128, 128)},
      {"! Operation aborted.", RGBToColor(255, 0, 0)},
      {"> CWD /pub", RGBToColor(0, 0, 255)},
      {"< 226 Transfer complete.", RGBToColor(0, 128, 0)},
      {"< 550 No such file.", RGBToColor(255, 0, 0)},
      {"< 421 Timeout.", RGBToColor(255, 0, 0)},
      {"< 125 Data connection open.", RGBToColor(0, 128, 0)},
      {"< Xyz", RGBToColor(0, 128, 0)},
      {"<", RGBToColor(0, 128, 0)},
      {"plain text", RGBToColor(0, 0, 0)},
      {"", RGBToColor(0, 0, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(LogLineColor(c.line), c.color) << c.line;
}

TEST(LogLineKind, StatusLinesGoToTheStatusBar) {
  EXPECT_TRUE(IsStatusLine("% Idle"));
  EXPECT_EQ(StatusLineText("% Idle"), "Idle");
  EXPECT_FALSE(IsStatusLine("~ Idle"));
  EXPECT_EQ(LogLineKindOf("% Listing"), TLogLineKind::State);
}

// Only a command whose first word is PASS, in any case and with or without an argument, is
// replaced by the fixed masked text. PASS inside an argument or as a prefix of a longer word
// leaves the command as it is.
TEST(LogLineKind, ExactlyThePasswordIsMasked) {
  const QString masked = "PASS [Objq dlk kto vzpvjet nz?]";
  const struct {
    const char* command;
    const char* shown;  // nullptr: masked
  } cases[] = {
      {"PASS secret", nullptr},
      {"pass secret", nullptr},
      {"Pass PASS", nullptr},
      {"PASS", nullptr},
      {"PASS ", nullptr},
      {"RETR PASSPORT.pdf", "RETR PASSPORT.pdf"},
      {"CWD /PASS", "CWD /PASS"},
      {"STOR mypass", "STOR mypass"},
      {"SITE PASSWD x", "SITE PASSWD x"},
      {"PASSX y", "PASSX y"},
      {"USER bob", "USER bob"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const QString expected = c.shown != nullptr ? QString(c.shown) : masked;
    EXPECT_EQ(MaskedCommand(c.command), expected);
    // CommandLogLine is the "> " prefix plus the masked command.
    EXPECT_EQ(CommandLogLine(c.command), "> " + expected);
  }
}

}  // namespace
