// I18NManager: choosing the language after the table is read, lookups and their log lines, the
// record hooks, language-change listeners and a table that cannot be loaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/SystemLanguage.h"
#include "framework/I18NManager.h"
#include "framework/LocalEvent.h"
#include "tests/testkit/TestWorld.h"

namespace unpark {
namespace {

namespace fs = std::filesystem;

// Each test starts with default hooks, an English device and a count of the "syncdata" events
// sent, which stands for the number of saves requested.
class I18nManagerTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    I18NManager::SetRecordHooks({});
    SystemLanguage::SetOverride("English");
    LocalEvent::On("syncdata", "I18nManagerTest", [this] { ++syncs; });
  }
  void TearDown() override {
    // The override, the hooks and the assets root are static settings that outlive the fixture, so
    // they are put back here. The hooks from UseRecord also capture this fixture.
    SystemLanguage::SetOverride(std::nullopt);
    I18NManager::SetRecordHooks({});
    if (!savedRoot.empty()) Paths::SetAssetsRoot(savedRoot);
    if (!tempRoot.empty()) fs::remove_all(tempRoot);
    WorldTest::TearDown();
  }
  // Hooks over a local "record" field, as the player record plugs in.
  void UseRecord() {
    I18NManager::SetRecordHooks({[this] { return recordLanguage; },
                                 [this](const std::string& l) { recordLanguage = l; }});
  }
  // Runs InitLanguage over the shipped table; true once its callback ran.
  bool InitShipped() {
    bool done = false;
    I18NManager::Ins()->InitLanguage("config/language", [&] { done = true; });
    EXPECT_FALSE(done) << "the callback must come later, not from inside InitLanguage";
    // The callback writes to the local variable done, so the frames must run before this function
    // returns.
    Frames(2);
    return done;
  }
  void UseAssetsRootWith(const std::string& name, const std::string& text) {
    // The process id keeps test processes that run at the same time out of each other's folders.
    tempRoot = (fs::temp_directory_path() / ("unpark_i18n_" + std::to_string(::getpid()))).string();
    fs::create_directories(tempRoot + "/config");
    std::ofstream(tempRoot + "/" + name) << text;
    savedRoot = Paths::AssetsRoot();
    Paths::SetAssetsRoot(tempRoot);
  }
  static int CountLines(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    // Adds one for a line that contains the text, however often it occurs in it.
    for (const auto& l : lines) n += l.find(text) != std::string::npos;
    return n;
  }

  std::string recordLanguage;
  int syncs = 0;
  std::string savedRoot, tempRoot;
};

TEST_F(I18nManagerTest, ChoosesStoredThenSystemThenEnglish) {
  struct Case {
    const char* name;
    const char* system;
    bool firstRun;       // the record presets `language` from the system language, as on a first run
    const char* stored;  // used when not a first run
    const char* chosen;
  };
  // When the stored name is not supported, the system name itself is tried, not its translation.
  // "Korean" and "Dutch" are spelled alike in both lists and are chosen, while "German" is listed
  // as "Deutsch" and so falls to English.
  const Case cases[] = {
      {"simplified Chinese device, first run", "ChineseSimplified", true, "", "中文繁體"},
      {"traditional Chinese device, first run", "ChineseTraditional", true, "", "中文繁體"},
      {"German device, first run", "German", true, "", "Deutsch"},
      {"Swedish device, first run", "Swedish", true, "", "English"},
      {"stored supported name kept", "Korean", false, "Français", "Français"},
      {"stored unsupported name, system name supported", "Korean", false, "Klingon", "Korean"},
      {"stored unsupported name, system name not a supported name", "German", false, "Klingon", "English"},
      {"nothing stored, Dutch device", "Dutch", false, "", "Dutch"},
      {"nothing stored, Japanese device", "Japanese", false, "", "English"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SystemLanguage::SetOverride(c.system);
    UseRecord();
    // Must follow SetOverride, because the preset is derived from the system language. Swedish has
    // no supported name and presets an empty record, which ends in English.
    recordLanguage = c.firstRun ? I18NManager::SysToGameLanguages() : c.stored;
    syncs = 0;
    ASSERT_TRUE(InitShipped());
    EXPECT_EQ(I18NManager::Ins()->GetLanguage(), c.chosen);
    EXPECT_EQ(recordLanguage, c.chosen);  // written back through SetLanguage
    // Exactly one save per start, also when the stored name was already right.
    EXPECT_EQ(syncs, 1);
    EXPECT_FALSE(I18NManager::Ins()->Localize("perfect").empty());
  }
}

TEST_F(I18nManagerTest, LookupsInTheCurrentLanguage) {
  ASSERT_TRUE(InitShipped());
  I18NManager* m = I18NManager::Ins();
  EXPECT_EQ(m->GetLanguage(), "English");
  EXPECT_EQ(m->Localize("num_level", {12}), "Level 12");
  m->SetLanguage("中文繁體");
  EXPECT_EQ(m->Localize("num_level", {12}), "第12關");
  // GetValue takes the language as an argument and returns the text with its placeholder unfilled,
  // whatever the current language is.
  EXPECT_EQ(m->GetValue("Deutsch", "day_num"), "Tag {0}");
  EXPECT_EQ(m->GetSuportLanguageDesc("中文繁體"), "繁體中文");
  EXPECT_EQ(m->GetSuportLanguageDesc("Russian"), "Русский");
  // One less than the table's 15 columns, the first of which holds the key.
  EXPECT_EQ(I18NManager::GetSuportLanguages().size(), 14u);
}

TEST_F(I18nManagerTest, MissingKeyOrLanguageGivesEmptyTextAndOneLogLine) {
  ASSERT_TRUE(InitShipped());
  I18NManager* m = I18NManager::Ins();
  {
    LogCapture log;
    EXPECT_EQ(m->Localize("no_such_key"), "");
    EXPECT_EQ(m->Localize("no_such_key", {1}), "");
    EXPECT_EQ(CountLines(log.infos, "Translation not found: no_such_key"), 2);
    // The sum over both lists shows that the two lookups logged nothing besides the two expected
    // lines.
    EXPECT_EQ(log.infos.size() + log.errors.size(), 2u);
  }
  // An unsupported name is accepted here without complaint; it shows only at the next lookup.
  m->SetLanguage("Klingon");
  {
    LogCapture log;
    EXPECT_EQ(m->Localize("perfect"), "");
    ASSERT_EQ(log.infos.size() + log.errors.size(), 1u);
    EXPECT_EQ(CountLines(log.infos, "Language not found: Klingon"), 1);
  }
}

TEST_F(I18nManagerTest, BadFormatTextLogsAnErrorAndYieldsTheRawText) {
  I18NManager* m = I18NManager::Ins();
  // ReadTable fills the manager directly, without files or frames. In "braces" the outer pairs
  // turn into single braces around the filled {0}, giving "{3}"; "bad" asks for a second argument
  // and leaves {0 unclosed.
  ASSERT_TRUE(m->ReadTable("key,English\nok,Day {0}\nbad,Day {1} of {0\nbraces,{{{0}}}\n", "test table"));
  m->SetLanguage("English");
  LogCapture log;
  EXPECT_EQ(m->Localize("ok", {3}), "Day 3");
  EXPECT_EQ(m->Localize("braces", {3}), "{3}");
  EXPECT_TRUE(log.errors.empty());
  EXPECT_EQ(m->Localize("bad", {3}), "Day {1} of {0");
  EXPECT_EQ(log.errors.size(), 1u);
  // The error has to name the key, so that the faulty row can be found.
  EXPECT_TRUE(log.HasError("bad"));
}

TEST_F(I18nManagerTest, SetLanguageStoresSavesAndNotifiesListenersWhileTheirOwnerLives) {
  UseRecord();
  ASSERT_TRUE(InitShipped());
  I18NManager* m = I18NManager::Ins();
  int free = 0, owned = 0;
  Node* screen = Node::Create("screen");
  m->HandleLocalizationChanged([&] { ++free; });
  m->HandleLocalizationChanged([&] { ++owned; }, screen);
  // InitLanguage already saved once, so the count starts again from zero.
  syncs = 0;
  m->SetLanguage("Español");
  EXPECT_EQ(recordLanguage, "Español");
  EXPECT_EQ(syncs, 1);
  EXPECT_EQ(free, 1);
  EXPECT_EQ(owned, 1);
  EXPECT_EQ(m->Localize("times_up"), "¡Se acabó el tiempo!");
  screen->Destroy();
  Frames(1);
  m->SetLanguage("Italiano");
  EXPECT_EQ(free, 2);
  // The owned listener stays at one call because its node is gone, while the one without an owner
  // hears both changes.
  EXPECT_EQ(owned, 1);
}

TEST_F(I18nManagerTest, DefaultHooksKeepTheLanguageInMemoryAndSendSyncdata) {
  ASSERT_TRUE(InitShipped());
  syncs = 0;
  I18NManager::Ins()->SetLanguage("Polish");
  EXPECT_EQ(syncs, 1);
  // A fresh manager (as after a restart of the manager's node) finds the stored language.
  I18NManager::Ins()->node()->Destroy();
  Frames(1);
  // Korean is itself a supported name, so a lost stored language would show up as "Korean" instead
  // of "Polish".
  SystemLanguage::SetOverride("Korean");
  ASSERT_TRUE(InitShipped());
  EXPECT_EQ(I18NManager::Ins()->GetLanguage(), "Polish");
}

TEST_F(I18nManagerTest, UnloadableTableStopsWithOneMessageNamingTheFileAndPlace) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file
    const char* message;
  };
  const Case cases[] = {
      {"missing", nullptr, "Language table \"config/language\": not found or unreadable"},
      {"malformed", "key,English\na,\"open\n", "Language table \"config/language\": line 2: unterminated quoted cell"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // For the missing case a file with another name is written, so the root and its config folder
    // exist and only the table is absent.
    UseAssetsRootWith(c.text ? "config/language.csv" : "config/other.csv", c.text ? c.text : "");
    LogCapture log;
    bool done = false;
    I18NManager::Ins()->InitLanguage("config/language", [&] { done = true; });
    Frames(3);
    EXPECT_FALSE(done);
    // One message in total: the failure must not be logged again in the later frames.
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0], c.message);
    EXPECT_EQ(I18NManager::Ins()->LoadFailure(), c.message);
    EXPECT_FALSE(I18NManager::Ins()->IsLoaded());
    // The failure text is held by the manager, so the next case needs a new one.
    I18NManager::Ins()->node()->Destroy();
    Frames(1);
    // Must come before the next case, which would otherwise save the temporary folder as the
    // original root.
    Paths::SetAssetsRoot(savedRoot);
    fs::remove_all(tempRoot);
  }
}

TEST_F(I18nManagerTest, CallbackIsDroppedWhenTheManagerGoesFirst) {
  bool done = false;
  I18NManager::Ins()->InitLanguage("config/language", [&] { done = true; });
  I18NManager::Ins()->node()->Destroy();
  // One frame more than InitShipped needs for the callback to arrive, so a late call would be
  // noticed.
  Frames(3);
  EXPECT_FALSE(done);
}

}  // namespace
}  // namespace unpark
