// `record`: read and write the stored preferences of a data folder (the player record lives under
// "basedata"), so a tester can look at a save or plant one.
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/common/CommandLine.h"
#include "app/tool/ToolCommand.h"
#include "engine/Paths.h"
#include "engine/Prefs.h"

namespace unpark {
namespace {

int Fail(const std::string& msg) {
  std::fprintf(stderr, "unpark-tool record: %s\n", msg.c_str());
  return 1;
}

// Gives a JSON string literal on one line. The replace handler turns invalid UTF-8 into the
// replacement character, where the default handler would throw on such a key or value.
std::string Quote(const std::string& s) {
  return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int RunRecord(const std::vector<std::string>& args) {
  CommandLine cl(args);
  auto dir = cl.Value("--data-dir");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test: the
  // unknown word is refused here only if it begins with two dashes.
  if (auto unknown = cl.Unknown(); unknown && unknown->rfind("--", 0) == 0)
    return Fail("unknown option " + *unknown);
  std::vector<std::string> words = cl.Positional();
  if (words.empty()) return Fail("missing sub-command: list, get KEY or set KEY TEXT");
  const std::string& sub = words[0];
  std::string folder = dir ? *dir : Paths::DefaultDataDir();
  std::string file = folder + "/prefs.sqlite3";

  if (sub == "list" || sub == "get") {
    // The sub-command itself is words[0], so list expects one word in total, get two and set
    // three.
    if (sub == "list" && words.size() != 1) return Fail("usage: record list [--data-dir DIR]");
    if (sub == "get" && words.size() != 2) return Fail("usage: record get KEY [--data-dir DIR]");
    // With an error code the check does not throw; a path that cannot be examined counts as no
    // store.
    std::error_code ec;
    // Reading never creates a store where there was none.
    if (!std::filesystem::is_regular_file(file, ec)) return Fail("no stored preferences at " + file);
    PrefsStore store;
    if (!store.Open(file)) return 1;
    if (sub == "list") {
      nlohmann::json keys = store.Keys();
      std::printf("%s\n", keys.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
      return 0;
    }
    std::string value;
    PrefsRead r = store.Read(words[1], value);
    if (r == PrefsRead::Failed) return 1;
    // An absent key gets its own message, apart from a failed read, which returns 1 just above. A
    // stored empty text is neither and prints as "".
    if (r == PrefsRead::Absent) return Fail("no stored value under " + Quote(words[1]));
    std::printf("%s\n", Quote(value).c_str());
    return 0;
  }
  if (sub == "set") {
    if (words.size() != 3) return Fail("usage: record set KEY TEXT [--data-dir DIR]");
    // Only set goes through SetDataDir, and it does so before opening the store; list and get
    // leave the folder setting alone and open the file directly.
    if (!Paths::SetDataDir(folder)) return Fail("cannot use the data folder " + folder);
    PrefsStore store;
    if (!store.Open(file) || !store.Set(words[1], words[2])) return 1;
    // The count is in bytes, not characters: an é stored as UTF-8 counts as 2.
    std::printf("{\"key\":%s,\"bytes\":%zu}\n", Quote(words[1]).c_str(), words[2].size());
    return 0;
  }
  return Fail("unknown sub-command '" + sub + "': list, get KEY or set KEY TEXT");
}

// Constructing this object is what registers the command; nothing else in the file refers to it.
const ToolCommand kRecord("record",
                          "record list|get KEY|set KEY TEXT [--data-dir DIR]   the stored preferences of a data folder",
                          RunRecord);

}  // namespace
}  // namespace unpark
