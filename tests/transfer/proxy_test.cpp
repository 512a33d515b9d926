// The proxy route: the whole address goes to the proxy, its credentials go to the proxy
// alone (as WinInet options, answering its challenge), and never into an address or event.
#include "platform/text.h"
#include "transfer/engine_fixture.h"

namespace holvex::test {
namespace {

class ProxyRoute : public EngineTest {
 protected:
  static constexpr const char* kOrigin = "http://origin.example:8080/pub/a.zip";
  static std::string Challenge() {
    return "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"holvex\"\r\n"
           "Content-Length: 6\r\n\r\ndenied";
  }
  std::string AllRequests(const ScriptedHttpServer& server) {
    std::string all;
    for (const auto& r : server.Requests()) all += r.head;
    return all;
  }
};

TEST_F(ProxyRoute, RequestReachesTheProxyWithTheWholeAddress) {
  ScriptedHttpServer proxy({Answer(HttpOk("via proxy"))});
  engine_.Proxy = "127.0.0.1:" + std::to_string(proxy.port());
  TTransferItem& item = AddItem(kOrigin);
  engine_.Execute();

  ASSERT_EQ(proxy.Requests().size(), 1u);
  EXPECT_EQ(proxy.Requests()[0].RequestLine(), std::string("GET ") + kOrigin + " HTTP/1.1");
  EXPECT_TRUE(item.Copied);
  EXPECT_EQ(dir_.Read("a.zip"), "via proxy");
}

TEST_F(ProxyRoute, CredentialsAnswerTheProxyChallengeOnly) {
  ConnectionScript keepAlive =
      ConnectionScript().Receive().Send(Challenge()).Receive().Send(HttpOk("granted")).Close();
  ScriptedHttpServer proxy({keepAlive, Answer(HttpOk("granted"))});
  engine_.Proxy = "127.0.0.1:" + std::to_string(proxy.port());
  engine_.ProxyUserID = "holger";
  engine_.ProxyPassword = "geheim";
  TTransferItem& item = AddItem(kOrigin);
  engine_.Execute();

  std::vector<RecordedRequest> requests = proxy.Requests();
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[0].Header("Proxy-Authorization"), "");  // not offered before it is asked for
  EXPECT_EQ(requests.back().Header("Proxy-Authorization"), "Basic aG9sZ2VyOmdlaGVpbQ==");  // holger:geheim
  for (const auto& r : requests) EXPECT_EQ(r.RequestLine(), std::string("GET ") + kOrigin + " HTTP/1.1");
  EXPECT_TRUE(item.Copied);
  EXPECT_EQ(dir_.Read("a.zip"), "granted");
  EXPECT_EQ(Events().find("geheim"), std::string::npos);
}

TEST_F(ProxyRoute, OriginServerNeverSeesProxyCredentials) {
  ScriptedHttpServer origin({Answer(HttpOk("direct"))});
  engine_.ProxyUserID = "holger";
  engine_.ProxyPassword = "geheim";
  AddItem(origin.Url("/a.txt"));
  engine_.Execute();

  std::string seen = AllRequests(origin);
  EXPECT_EQ(seen.find("Authorization"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("holger"), std::string::npos) << seen;
  EXPECT_EQ(origin.Requests().at(0).RequestLine(), "GET /a.txt HTTP/1.1");
  EXPECT_EQ(dir_.Read("a.txt"), "direct");
}

TEST_F(ProxyRoute, FailedOpenReportsTheAddressWithoutCredentials) {
  ScriptedHttpServer proxy({ConnectionScript().Receive().Reset()});
  engine_.Proxy = "127.0.0.1:" + std::to_string(proxy.port());
  engine_.ProxyUserID = "holger";
  engine_.ProxyPassword = "geheim";
  std::string fileLine;
  engine_.OnFileStart = [&](TTransferEngine&, int) { log_.push_back("start"); };
  AddItem(kOrigin);
  engine_.Execute();

  EXPECT_EQ(Events(), std::string("start\nnotfound ") + kOrigin + "\ndone 0\ncopydone\n");
}

// A proxy that refuses the stored credentials sees them once: a proxy may lock an account after a
// few failed logins.
TEST_F(ProxyRoute, RefusedCredentialsAreOfferedOnce) {
  ScriptedHttpServer proxy(
      {ConnectionScript().AnswerEach(Challenge()), ConnectionScript().AnswerEach(Challenge())});
  engine_.Proxy = "127.0.0.1:" + std::to_string(proxy.port());
  engine_.ProxyUserID = "holger";
  engine_.ProxyPassword = "falsch";
  TTransferItem& item = AddItem(kOrigin);
  engine_.Execute();

  EXPECT_EQ(item.Outcome.code, 407) << Events();
  int withCredentials = 0;
  for (const auto& r : proxy.Requests()) withCredentials += r.Header("Proxy-Authorization").empty() ? 0 : 1;
  EXPECT_EQ(withCredentials, 1) << AllRequests(proxy);
  EXPECT_FALSE(dir_.Exists("a.zip"));
}

}  // namespace
}  // namespace holvex::test
