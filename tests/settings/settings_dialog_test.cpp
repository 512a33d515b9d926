// The proxy and the general dialog with the real main window, real files and a loopback proxy,
// driven as a user drives them.
#include <gtest/gtest.h>

#include <memory>

#include "app/download_window.h"
#include "app/main_form.h"
#include "queue/queue_file.h"
#include "settings/general_dialog.h"
#include "settings/proxy_dialog.h"
#include "support/dialog_answerer.h"
#include "support/dialog_ui.h"
#include "support/gui.h"
#include "support/main_window_ui.h"
#include "support/scripted_http_server.h"
#include "support/temp_dir.h"

namespace holvex {
namespace {

constexpr const char* kFolderTitle = "Bitte wählen Sie ein Download Verzeichnis aus.";
constexpr const char* kPlayWav = "Bei erfolgreichem Download, diese Melodie abspielen";
constexpr const char* kOrigin = "http://origin.example:8080/pub/a.zip";

// A loopback proxy that refuses every file: each run's one request shows where the engine sends
// it, and the entry stays to be tried again.
test::ScriptedHttpServer RefusingProxy() {
  std::vector<test::ConnectionScript> scripts;
  for (int i = 0; i < 4; ++i)
    scripts.push_back(test::ConnectionScript()
                          .Receive()
                          .Send("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
                          .Close());
  return test::ScriptedHttpServer(std::move(scripts));
}

class SettingsDialogTest : public ::testing::Test {
 protected:
  // A settings file with the user's own lines around the program's keys.
  std::string Ini(const std::string& generalKeys, const std::string& proxyKeys) const {
    return "; meine Notiz\r\n[allgemein]\r\n" + generalKeys + "farbe=blau\r\n[proxy]\r\n" + proxyKeys +
           "[fremd]\r\nx=1\r\n";
  }
  void Start(const std::string& ini, const std::vector<QueueEntry>& queue = {}) {
    test::TestApplication();
    dir.Write("load.ini", ini);
    if (!queue.empty()) dir.Write("load.hvq", SerializeQueue(queue));
    session = std::make_unique<ProgramSession>(SessionOptions{dir.path(), 5000});
    form = std::make_unique<TForm1>(*session, MainFormOptions{test::UniqueName("holvex-settings")});
    proxy = std::make_unique<TForm7>(*form);
    general = std::make_unique<TForm8>(*form);
    extra = std::make_unique<TForm9>();
    form->SetExtraWindow(extra.get());
    form->showProxySettings = [this] { proxy->ShowModal(); };
    form->showGeneralSettings = [this] { general->ShowModal(); };
    form->StartupComplete();
  }
  void TearDown() override {
    extra.reset();
    general.reset();
    proxy.reset();
    form.reset();
  }
  // "Speichern" with the dialog on screen; the box that follows is answered with OK.
  test::SeenDialog Save(Form& dialog, const std::string& boxCaption) {
    dialog.Show();
    auto box = test::DialogAnswerer::MessageBox(boxCaption, IDOK);
    test::DialogUi(dialog.hwnd()).Click("Speichern");
    test::SeenDialog seen = box.Result();
    test::PumpFor(50);
    return seen;
  }
  test::MainWindowUi Ui() const { return test::MainWindowUi(form->hwnd()); }
  // The proxy dialog's fields: 0 server, 1 port, 2 user, 3 password.
  test::DialogUi Proxy() const { return test::DialogUi(proxy->hwnd()); }
  // The general dialog's fields: 0 the WAV file, 1 the download folder; its boxes by caption.
  test::DialogUi General() const { return test::DialogUi(general->hwnd()); }
  std::string LastLog() {
    auto lines = Ui().Log();
    return lines.empty() ? "" : lines.back();
  }
  // A download run of the queue's one entry; whether its request reached `via`, for the
  // whole address.
  bool RunGoesThrough(const test::ScriptedHttpServer& via) {
    const size_t before = via.Requests().size();
    form->SpeedButton3Click();  // as "Download" does; the window may be in the tray
    const std::vector<test::RecordedRequest> requests = via.Requests();
    return requests.size() == before + 1 &&
           requests.back().RequestLine() == std::string("GET ") + kOrigin + " HTTP/1.1";
  }
  test::TempDir dir;
  std::unique_ptr<ProgramSession> session;  // outlives the window that shows it
  std::unique_ptr<TForm1> form;
  std::unique_ptr<TForm7> proxy;
  std::unique_ptr<TForm8> general;
  std::unique_ptr<TForm9> extra;
};

TEST_F(SettingsDialogTest, ProxyPortIsCheckedBeforeAnythingChangesThenAllIsWrittenAndApplied) {
  test::ScriptedHttpServer oldProxy = RefusingProxy();
  const std::string port = std::to_string(oldProxy.port());
  Start(Ini("downloadfolder=" + dir.path() + "\r\n",
            "server=127.0.0.1\r\nport=" + port + "\r\nusername=u\r\npassword=p\r\n"),
        {{"a.zip", "0,00 MB", "Wartend", kOrigin}});
  EXPECT_EQ(Proxy().Field(1), port);
  EXPECT_EQ(form->HttpClient().ProxyParams().ProxyPort(), oldProxy.port());
  // The engine goes to the proxy's own port (it would go to port 80 without it).
  EXPECT_TRUE(RunGoesThrough(oldProxy));
  const std::string before = dir.Read("load.ini");

  Proxy().Type(0, "neu.proxy");
  Proxy().Type(1, "80x");
  Proxy().Type(2, "holger");
  Proxy().Type(3, "geheim");
  test::SeenDialog seen = Save(*proxy, "Holvex 2004");
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.text, "'80x' ist kein gültiger Integerwert");
  EXPECT_EQ(dir.Read("load.ini"), before);
  EXPECT_EQ(form->HttpClient().ProxyParams().ProxyServer(), "127.0.0.1");
  EXPECT_TRUE(RunGoesThrough(oldProxy));
  EXPECT_TRUE(proxy->Visible());

  Proxy().Type(1, "");
  seen = Save(*proxy, "Bestätigung");
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.text, "Ihre Einstellungen wurden gespeichert !");
  test::ExpectCentredOver(form->hwnd(), seen.rect);
  EXPECT_EQ(dir.Read("load.ini"), Ini("downloadfolder=" + dir.path() + "\r\n",
                                      "server=neu.proxy\r\nport=\r\nusername=holger\r\npassword=geheim\r\n"));
  const TProxySettings& client = form->HttpClient().ProxyParams();
  EXPECT_EQ(client.ProxyServer(), "neu.proxy");
  EXPECT_EQ(client.ProxyPort(), 0);
  EXPECT_EQ(client.ProxyUsername, "holger");
  EXPECT_EQ(client.ProxyPassword, "geheim");
  EXPECT_EQ(LastLog(), "Speicherung erfolgreich. \"Proxy Einstellungen\"");
  EXPECT_FALSE(proxy->Visible());
}

TEST_F(SettingsDialogTest, RefusedWriteChangesNeitherFileNorProgramAndEveryBoxUntickedWritesZeros) {
  test::ScriptedHttpServer oldProxy = RefusingProxy();
  const std::string proxyKeys = "server=127.0.0.1\r\nport=" + std::to_string(oldProxy.port()) + "\r\n";
  Start(Ini("playwav=1\r\nstatus=1\r\nautostart=0x10\r\nsystemtray=1\r\nsplashscreen=ja\r\ndownloadfolder=" +
                dir.path() + "\r\n",
            proxyKeys),
        {{"a.zip", "0,00 MB", "Wartend", kOrigin}});
  CreateDirectoryA(dir.File("load.ini.tmp").c_str(), nullptr);  // the platform refuses the write
  const std::string before = dir.Read("load.ini");
  const std::string refused = "In " + dir.File("load.ini") + " kann nicht geschrieben werden";
  for (const char* box :
       {kPlayWav, "Downloadstatus in extra Fenster anzeigen", "Downloads automatisch beginnen",
        "Start in Systemtray (Icon neben der Systemuhr)", "Splashscreen beim Start anzeigen"})
    General().SetChecked(box, false);
  General().Type(1, "E:\\neu");
  EXPECT_EQ(Save(*general, "Holvex 2004").text, refused);
  Proxy().Type(0, "neu.proxy");
  EXPECT_EQ(Save(*proxy, "Holvex 2004").text, refused);
  EXPECT_EQ(dir.Read("load.ini"), before);
  EXPECT_TRUE(form->Settings().playwav);
  EXPECT_EQ(form->Settings().downloadfolder, dir.path());
  EXPECT_EQ(form->HttpClient().ProxyParams().ProxyServer(), "127.0.0.1");
  EXPECT_TRUE(RunGoesThrough(oldProxy));
  EXPECT_TRUE(general->Visible());
  EXPECT_TRUE(proxy->Visible());

  RemoveDirectoryA(dir.File("load.ini.tmp").c_str());
  EXPECT_EQ(Save(*general, "Bestätigung").text, "Ihre Einstellungen wurden gespeichert !");
  EXPECT_EQ(dir.Read("load.ini"),
            "; meine Notiz\r\n[allgemein]\r\nplaywav=0\r\nstatus=0\r\nautostart=0\r\nsystemtray=0\r\n"
            "splashscreen=0\r\ndownloadfolder=E:\\neu\r\nfarbe=blau\r\nwavfile=\r\n[proxy]\r\n" +
                proxyKeys + "[fremd]\r\nx=1\r\n");
  const GeneralSettings& now = form->Settings();
  EXPECT_FALSE(now.playwav || now.status || now.autostart || now.systemtray || now.splashscreen);
  EXPECT_EQ(now.downloadfolder, "E:\\neu");
  EXPECT_EQ(LastLog(), "Speicherung erfolgreich. \"Allgemeine Einstellungen\"");
  EXPECT_FALSE(general->Visible());
}

TEST_F(SettingsDialogTest, ClosingWithoutSavingKeepsTheEditsInTheControlsOnly) {
  test::ScriptedHttpServer oldProxy = RefusingProxy();
  Start(Ini("playwav=1\r\ndownloadfolder=" + dir.path() + "\r\n",
            "server=127.0.0.1\r\nport=" + std::to_string(oldProxy.port()) + "\r\n"),
        {{"a.zip", "0,00 MB", "Wartend", kOrigin}});
  const std::string before = dir.Read("load.ini");
  bool shown = false;
  general->OnShow = [this, &shown, centre = general->OnShow] {
    centre();
    shown = true;
  };
  General().Click(kPlayWav);
  General().Type(1, "X:\\anders");
  Ui().ChooseMenu("&Allgemeines");  // the menu opens the dialog modally; then "Schliessen"
  PostMessageA(general->hwnd(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
               reinterpret_cast<LPARAM>(General().Button("Schliessen")));
  test::PumpFor(100);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(general->Visible());
  EXPECT_FALSE(General().Checked(kPlayWav));
  EXPECT_EQ(General().Field(1), "X:\\anders");

  Proxy().Type(0, "neu.proxy");
  Ui().ChooseMenu("&Proxy-Server");
  PostMessageA(proxy->hwnd(), WM_CLOSE, 0, 0);  // the close box
  test::PumpFor(100);
  EXPECT_FALSE(proxy->Visible());
  EXPECT_EQ(Proxy().Field(0), "neu.proxy");

  EXPECT_EQ(dir.Read("load.ini"), before);
  EXPECT_TRUE(form->Settings().playwav);
  EXPECT_TRUE(RunGoesThrough(oldProxy));
}

TEST_F(SettingsDialogTest, FolderPickerCancelKeepsTheFieldAndItsRootCanBeChosen) {
  Start(Ini("downloadfolder=D:\\alt\r\n", ""));
  general->Show();
  bool othersLocked = false;
  auto cancel = test::DialogAnswerer::FolderPicker(kFolderTitle, false, [&](HWND) {
    othersLocked = !IsWindowEnabled(form->hwnd()) && !IsWindowEnabled(general->hwnd());
  });
  General().Click("", 1);  // the folder's browse button
  ASSERT_TRUE(cancel.Result().found);
  EXPECT_TRUE(othersLocked);
  EXPECT_EQ(General().Field(1), "D:\\alt");
  EXPECT_TRUE(IsWindowEnabled(form->hwnd()));

  auto root = test::DialogAnswerer::FolderPicker(kFolderTitle, true);
  General().Click("", 1);  // the folder's browse button
  ASSERT_TRUE(root.Result().found);
  EXPECT_EQ(General().Field(1), "C:\\");
}

TEST_F(SettingsDialogTest, SavedSettingsTakeEffectAtTheNextRunThroughAProxyOnItsOwnPort) {
  const std::string body = "ueber den Proxy";
  const std::string granted = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                              "\r\nConnection: close\r\n\r\n" + body;
  // The proxy asks for the user's credentials first.
  const std::string challenge =
      "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"holvex\"\r\n"
      "Content-Length: 6\r\n\r\ndenied";
  test::ScriptedHttpServer server(
      {test::ConnectionScript().Receive().Send(challenge).Receive().Send(granted).Close(),
       test::ConnectionScript().Receive().Send(granted).Close()});
  const std::string url = kOrigin;
  Start(Ini("status=0\r\ndownloadfolder=" + dir.path() + "\r\n", ""), {{"a.zip", "0,00 MB", "Wartend", url}});
  CreateDirectoryA(dir.File("dl").c_str(), nullptr);
  General().SetChecked("Downloadstatus in extra Fenster anzeigen", true);
  General().Type(1, dir.File("dl"));
  ASSERT_TRUE(Save(*general, "Bestätigung").found);
  Proxy().Type(0, "127.0.0.1");
  Proxy().Type(1, std::to_string(server.port()));
  Proxy().Type(2, "holger");
  Proxy().Type(3, "geheim");
  ASSERT_TRUE(Save(*proxy, "Bestätigung").found);
  EXPECT_EQ(form->HttpClient().ProxyParams().ProxyPort(), server.port());

  // The extra window is shown while the run is on (its "Abbrechen" unlocked in the main window).
  bool extraSeen = false;
  form->Queue().onChange = [&, bind = form->Queue().onChange](const QueueChange& c) {
    bind(c);
    extraSeen = extraSeen || (Ui().ButtonEnabled("Abbrechen") && extra->Visible());
  };
  Ui().Click("Download");
  EXPECT_TRUE(extraSeen);
  const std::vector<test::RecordedRequest> requests = server.Requests();
  ASSERT_GE(requests.size(), 2u);
  for (const auto& r : requests) EXPECT_EQ(r.RequestLine(), "GET " + url + " HTTP/1.1");
  EXPECT_EQ(requests[0].Header("Proxy-Authorization"), "");
  EXPECT_EQ(requests.back().Header("Proxy-Authorization"), "Basic aG9sZ2VyOmdlaGVpbQ==");  // holger:geheim
  EXPECT_EQ(dir.Read("dl\\a.zip"), body);
  EXPECT_EQ(Ui().Cell(0, 2), "Fertig");
}

}  // namespace
}  // namespace holvex
