#include "net/url_record.h"

#include <gtest/gtest.h>

namespace holvex {
namespace {

TEST(UrlRecord, FileNameIsTheDocumentForEveryFormOfTheRest) {
  struct Case {
    const char* rest;
    const char* document;
  } cases[] = {
      {"/pub/setup.exe", "setup.exe"}, {"/get.php?id=7", "get.php"},    {"/dl?datei=a.zip", "dl"},
      {"/pfad=x/setup.exe", "pfad"},   {"/pub/setup.exe#teil2", "setup.exe"}, {"\\pub\\setup.exe", "setup.exe"},
      {"/pub/", ""},                   {"", ""},
  };
  for (const char* scheme : {"http://", "ftp://"}) {
    for (const auto& c : cases) {
      std::string url = std::string(scheme) + "files.example" + c.rest;
      TUrlRecord record(url);
      EXPECT_EQ(record.document, c.document) << url;
      EXPECT_EQ(record.host, "files.example") << url;
    }
  }
}

TEST(UrlRecord, SplitsUserInformationPortPathAndDocument) {
  TUrlRecord r("http://anna:geheim@files.example:8080/a/b.zip");
  EXPECT_EQ(r.protocol, "http");
  EXPECT_EQ(r.userName, "anna");
  EXPECT_EQ(r.password, "geheim");
  EXPECT_EQ(r.host, "files.example");
  EXPECT_EQ(r.port, "8080");
  EXPECT_EQ(r.path, "/a/");
  EXPECT_EQ(r.document, "b.zip");

  TUrlRecord noUser("http://:geheim@files.example/x");
  EXPECT_EQ(noUser.userName, "");
  EXPECT_EQ(noUser.password, "");
  EXPECT_EQ(noUser.host, "files.example");
}

TEST(UrlRecord, ParametersAndFragmentAfterTheDocument) {
  TUrlRecord r("http://h/dir/sub/file.zip?x=1#frag");
  EXPECT_EQ(r.path, "/dir/sub/");
  EXPECT_EQ(r.document, "file.zip");
  EXPECT_EQ(r.params, "?x=1");
  EXPECT_EQ(r.fragment, "frag");

  // Without a "?" the first "=" starts the parameters, and a "/" after it belongs to them.
  TUrlRecord eq("http://h/a/b=c/d");
  EXPECT_EQ(eq.path, "/a/");
  EXPECT_EQ(eq.document, "b");
  EXPECT_EQ(eq.params, "=c/d");
}

TEST(UrlRecord, HostOnlyGivesRootPathAndNothingIsDecoded) {
  TUrlRecord r("HTTP://Files.Example");
  EXPECT_EQ(r.protocol, "HTTP");
  EXPECT_EQ(r.host, "Files.Example");
  EXPECT_EQ(r.path, "/");
  EXPECT_EQ(r.document, "");

  TUrlRecord encoded("http://h/a%20b/mein file.zip");
  EXPECT_EQ(encoded.path, "/a%20b/");
  EXPECT_EQ(encoded.document, "mein file.zip");
}

TEST(UrlRecord, TextWithoutSchemeHasNoHostAndARelativePath) {
  TUrlRecord r("sub/dir/setup.exe?v=2#x");
  EXPECT_EQ(r.protocol, "");
  EXPECT_EQ(r.host, "");
  EXPECT_EQ(r.port, "");
  EXPECT_EQ(r.path, "sub/dir/");
  EXPECT_EQ(r.document, "setup.exe");
  EXPECT_EQ(r.params, "?v=2");
  EXPECT_EQ(r.fragment, "x");

  // The fragment of a scheme-less text is only cut from the parameters.
  EXPECT_EQ(TUrlRecord("a.zip#x").document, "a.zip#x");
  EXPECT_EQ(TUrlRecord(""), TUrlRecord());
}

}  // namespace
}  // namespace holvex
