#include "transfer/paths.h"

#include <gtest/gtest.h>

#include "transfer/content_length.h"
#include "transfer/url_parts.h"

namespace holvex {
namespace {

TEST(UrlFileName, TextAfterTheLastSeparatorOfEitherKind) {
  EXPECT_EQ(UrlFileName("http://host/dir/a.zip"), "a.zip");
  EXPECT_EQ(UrlFileName("a/b\\c"), "c");
  EXPECT_EQ(UrlFileName("a\\b/c"), "c");
  EXPECT_EQ(UrlFileName("http://host/get.php?id=7"), "get.php?id=7");
  EXPECT_EQ(UrlFileName("http://host/dir/"), "");
  EXPECT_EQ(UrlFileName("plain"), "plain");
}

TEST(JoinPath, OneSeparatorBetween) {
  EXPECT_EQ(JoinPath("", "a.zip"), "a.zip");
  EXPECT_EQ(JoinPath("C:\\dl", "a.zip"), "C:\\dl\\a.zip");
  EXPECT_EQ(JoinPath("C:\\dl\\", "a.zip"), "C:\\dl\\a.zip");
  EXPECT_EQ(JoinPath("C:\\dl", ""), "C:\\dl\\");
}

TEST(DirectoryParts, UpToTheLastSeparator) {
  EXPECT_EQ(DirectoryPart("C:\\dl\\sub\\a.zip"), "C:\\dl\\sub\\");
  EXPECT_EQ(DirectoryPart("a.zip"), "");
  EXPECT_EQ(ParentDirectory("C:\\dl\\sub"), "C:\\dl\\");
  EXPECT_EQ(ParentDirectory("C:"), "C:");
  EXPECT_EQ(ParentDirectory("Z:sub"), "Z:");
  EXPECT_EQ(ParentDirectory("sub"), "");
}

TEST(ReservedDeviceNames, WithExtensionsDotsBlanksAndAnyCase) {
  for (const char* name :
       {"CON", "con", "PRN", "aux", "NUL", "nul.txt", "Nul.tar.gz", "COM1", "com9.log", "LPT1", "lpt5",
        "CON.", "con  ", "NUL .txt", "AUX...", "conin$", "CONOUT$", "COM\xB9", "LPT\xB3.txt"}) {
    EXPECT_TRUE(IsReservedDeviceName(name)) << name;
    EXPECT_FALSE(IsUsableFileName(name)) << name;
  }
  for (const char* name : {"CONS", "console.txt", "NULL", "COM", "COM10", "LPT", "a.con", "xnul", "COMA"}) {
    EXPECT_FALSE(IsReservedDeviceName(name)) << name;
    EXPECT_TRUE(IsUsableFileName(name)) << name;
  }
}

TEST(UsableFileName, RefusesWhatWindowsRefuses) {
  for (const char* name : {"", ".", "..", "a:b", "a?b", "get.php?id=7", "a*b", "a|b", "a\"b", "a<b", "a\tb"})
    EXPECT_FALSE(IsUsableFileName(name)) << name;
  EXPECT_TRUE(IsUsableFileName("Größe 1.zip"));
  EXPECT_TRUE(IsUsableFileName(".hidden"));
}

TEST(UrlParts, HostAndPathWithoutUserInformation) {
  const char* url = "http://user:secret@example.org:8080/a/b";
  EXPECT_EQ(UrlHost(url), "example.org:8080");
  EXPECT_EQ(UrlPath(url), "/a/b");
  EXPECT_EQ(UrlHost("HTTP://Host/x"), "Host");
  EXPECT_EQ(UrlHost("ftp://files.example.org"), "files.example.org");
  EXPECT_EQ(UrlPath("ftp://files.example.org"), "files.example.org");
  EXPECT_EQ(UrlPath("http://h/"), "/");
  EXPECT_EQ(UrlHost("example.org/x"), "example.org");
}

TEST(ContentLength, WholeFieldDigitsWithoutOverflow) {
  EXPECT_EQ(ParseContentLength("0"), 0u);
  EXPECT_EQ(ParseContentLength(" 209715200 "), 209715200u);
  EXPECT_EQ(ParseContentLength("18446744073709551615"), 18446744073709551615u);
  EXPECT_EQ(ParseContentLength("18446744073709551616"), std::nullopt);
  EXPECT_EQ(ParseContentLength("12abc"), std::nullopt);
  EXPECT_EQ(ParseContentLength("-1"), std::nullopt);
  EXPECT_EQ(ParseContentLength(""), std::nullopt);
}

}  // namespace
}  // namespace holvex
