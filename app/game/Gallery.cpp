/*
 * Takes screenshots by running the game once for each shot and screen size, then writes a web page
 * that shows them all. Run builds the list of jobs, keeps a few child processes going, records
 * their exit codes and finally judges each picture by its exit code and its JSON report. Each
 * child gets its own data folder, log and report under .runs, so parallel runs don't disturb one
 * another. The result is 0 only when no picture has a problem.
 */
#include "app/game/Gallery.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

extern char** environ;

namespace unpark {

namespace {

// Starts `self` with `args`, its output to `log`; the child's pid, or -1 when it did not start.
pid_t StartChild(const std::string& self, const std::vector<std::string>& args, const std::string& log,
                 const std::string& locale) {
  // argv will hold pointers into these strings, so the list must be complete before the pointers
  // are taken and must outlive the spawn call. The same goes for env and envp below.
  std::vector<std::string> all{self};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // The order matters: standard output is opened on the log first, then standard error is made a
  // copy of it, so both end up in one file.
  posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  // The game takes its first language from the system's: a locale of its own picks the language.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    // LC_ALL and LC_MESSAGES take precedence over LANG, so leaving them in would defeat the LANG
    // added below. With an empty locale the environment passes through unchanged.
    if (!locale.empty() && (v.rfind("LANG=", 0) == 0 || v.rfind("LC_ALL=", 0) == 0 || v.rfind("LC_MESSAGES=", 0) == 0))
      continue;
    env.push_back(v);
  }
  if (!locale.empty()) env.push_back("LANG=" + locale);
  std::vector<char*> envp;
  for (std::string& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  // Returns an error number directly instead of setting errno, and doesn't search PATH, so self
  // has to be a usable path to the program.
  int err = posix_spawn(&pid, self.c_str(), &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  return err == 0 ? pid : -1;
}

// The ordinary level of the record the later screens' shots start from: past every screen's
// unlock, with no tutorial of its own.
constexpr const char* kLaterLevel = "15";

// Runs side by side at most.
constexpr size_t kMaxParallelRuns = 6;

// A file that can't be opened reads as an empty string, which ReportClean then counts as not
// clean.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The report's lists are empty exactly when nothing was found.
bool ReportClean(const std::string& json) {
  // A plain text search, not a JSON parser: the report must spell the empty lists exactly like
  // this, spaces included, and all three must be there.
  return json.find("\"overflows\": []") != std::string::npos && json.find("\"overlaps\": []") != std::string::npos &&
         json.find("\"offscreen\": []") != std::string::npos;
}

// Works one character at a time, so the ampersands it adds are not escaped again. Double quotes
// pass through, so a shot's description, which also goes into an attribute, must not contain any.
std::string Html(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}

}  // namespace

// The names become file names and folder names, so each must be unique. The page shows the shots
// in this order. The list is built once and lives until exit, which lets jobs keep pointers into
// it.
const std::vector<GalleryShot>& Gallery::Shots() {
  // Every run keeps one calendar day (the sign-in and the season depend on it), outside the
  // Christmas season but for its own shop.
  static const std::vector<GalleryShot> shots = {
      {"startup", "the start-up screen", {"--frames", "4"}},
      {"level", "the first level, ready to play", {"--frames", "240"}},
      {"flick", "a flick in motion", {"--frames", "128", "--gallery-autoplay"}},
      {"win", "a win and its results window", {"--frames", "3000", "--gallery-autoplay", "--gallery-until-result"}},
      {"win_de", "a win in German (long words)", {"--frames", "3000", "--gallery-autoplay", "--gallery-until-result"},
       "de_DE.UTF-8"},
      {"win_zh", "a win in Chinese", {"--frames", "3000", "--gallery-autoplay", "--gallery-until-result"}, "zh_TW.UTF-8"},
      {"settings", "the settings window", {"--frames", "300", "--gallery-open", "prefabs/settingui@200"}},
      {"language", "the language window", {"--frames", "300", "--gallery-open", "prefabs/languageui@200"}},
      // From here on a player well into the game (the later screens open from its buttons).
      {"loss", "a loss (out of moves) and its defeat window",
       {"--gallery-level", kLaterLevel, "--frames", "3000", "--gallery-lose", "--gallery-until-result"}},
      {"loss_de", "a loss in German", {"--gallery-level", kLaterLevel, "--frames", "3000", "--gallery-lose",
                                       "--gallery-until-result"}, "de_DE.UTF-8"},
      {"slot", "the skin shop's slot machine with its tutorial",
       {"--gallery-level", kLaterLevel, "--frames", "330", "--gallery-press", "left/btn1@240"}},
      {"skins", "the skin shop's car skins",
       {"--gallery-level", kLaterLevel, "--gallery-tutorials-done", "--frames", "420", "--gallery-press",
        "left/btn1@240,Toggle1@350"}},
      {"reward", "a won skin", {"--gallery-level", kLaterLevel, "--frames", "330", "--gallery-open", "prefabs/rewardui@200"}},
      {"challenges", "the challenge list and its reward track",
       {"--gallery-level", kLaterLevel, "--frames", "330", "--gallery-page", "prefabs/difficultyui@200"}},
      {"sign", "the daily sign-in", {"--gallery-level", kLaterLevel, "--frames", "300", "--gallery-open", "prefabs/signui@200"}},
      {"tasks", "the daily tasks and their reward track",
       {"--gallery-level", kLaterLevel, "--frames", "330", "--gallery-page", "prefabs/taskui@200"}},
      {"christmas", "the Christmas sock shop",
       {"--gallery-level", kLaterLevel, "--frames", "330", "--gallery-page", "prefabs/christmasui@200"}, "", "2026-12-20"},
      {"home", "the home city",
       {"--gallery-level", kLaterLevel, "--frames", "360", "--gallery-page", "prefabs/home@200"}},
      {"homesel", "the list of cities", {"--gallery-level", kLaterLevel, "--frames", "420", "--gallery-page",
                                          "prefabs/home@200", "--gallery-press", "selBtn@330"}},
      {"homepop", "buying a plot in the home city", {"--gallery-level", kLaterLevel, "--frames", "420", "--gallery-page",
                                                      "prefabs/home@200", "--gallery-press", "house1/bg@330"}},
      {"hometutorial", "the tutorial after the first house: collect its coins",
       {"--gallery-level", kLaterLevel, "--frames", "640", "--gallery-page", "prefabs/home@200", "--gallery-press",
        "house1/bg@330,okok@420"}},
      {"boxtip", "the gift box tip",
       {"--gallery-level", kLaterLevel, "--frames", "300", "--gallery-open", "prefabs/boxnoviceui@200"}},
      {"challenge", "a challenge level's board", {"--frames", "200", "--level", "1_0"}},
      {"rescue", "a rescue level's board", {"--frames", "200", "--level", "2_0"}},
      {"boss", "a boss level's board", {"--frames", "200", "--level", "3_0"}},
  };
  return shots;
}

const std::vector<std::string>& Gallery::Sizes() {
  // Each size multiplies the whole list: 25 shots at three sizes make 75 runs. The text also goes
  // into file names.
  static const std::vector<std::string> sizes = {"720x1280", "1080x2400", "1280x720"};
  return sizes;
}

int Gallery::Run(const std::string& dir, const std::string& self) {
  namespace fs = std::filesystem;
  // Passing an error code keeps the filesystem calls from throwing. A folder that can't be made
  // ends the run here, before any child starts.
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "unpark: --gallery: cannot make %s (%s)\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  const fs::path work = fs::path(dir) / ".runs";
  // Every picture is a run of its own in its own data folder; a few run side by side (the machine
  // is shared: not one a core).
  struct Job {
    // rc stays -1 until a child exits normally, so a job that never started or was killed is
    // reported as failed without further bookkeeping.
    const GalleryShot* shot;
    std::string size, base;
    pid_t pid = -1;
    int rc = -1;
  };
  // Filled completely before the loop below, because running keeps pointers to its elements and
  // growing the list would invalidate them.
  std::vector<Job> jobs;
  for (const GalleryShot& shot : Shots())
    for (const std::string& size : Sizes()) jobs.push_back({&shot, size, shot.name + "_" + size});
  // Half the hardware threads, held between 1 and 6: 8 threads give 4 runs and 16 give 6. The
  // count may be reported as 0 when unknown, which becomes 1.
  const size_t parallel = std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 1, kMaxParallelRuns);
  std::map<pid_t, Job*> running;
  size_t next = 0;
  // Fills the free places with new children, then waits for one to finish, until no job is left to
  // start or to wait for.
  while (next < jobs.size() || !running.empty()) {
    while (next < jobs.size() && running.size() < parallel) {
      Job& job = jobs[next++];
      const fs::path data = work / job.base;
      // Wiped before each run, so a saved record from an earlier gallery can't change what the
      // picture shows.
      fs::remove_all(data, ec);
      fs::create_directories(data, ec);
      const std::string png = (fs::path(dir) / (job.base + ".png")).string();
      std::vector<std::string> args{"--data-dir", data.string(), "--size", job.size, "--screenshot", png, "--seed", "7",
                                    "--gallery-date", job.shot->date, "--gallery-report",
                                    (work / (job.base + ".json")).string()};
      // The shot's own arguments follow the shared ones.
      args.insert(args.end(), job.shot->args.begin(), job.shot->args.end());
      job.pid = StartChild(self, args, (work / (job.base + ".log")).string(), job.shot->locale);
      // Only children that started are waited for; the others keep their rc of -1.
      if (job.pid > 0) running[job.pid] = &job;
    }
    // Reached with nothing running only when the last starts failed and no jobs remain. Waiting
    // would then fail, and the loop condition ends the loop.
    if (running.empty()) continue;
    int status = 0;
    // Blocks until any child ends, whichever was started first, so a slow run doesn't hold up the
    // other places.
    const pid_t done = waitpid(-1, &status, 0);
    if (done < 0) break;
    if (auto it = running.find(done); it != running.end()) {
      // A child ended by a signal has no exit code and counts as -1.
      it->second->rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      running.erase(it);
    }
  }
  int bad = 0;
  std::string rows;
  const GalleryShot* shown = nullptr;
  for (const Job& job : jobs) {
    // Jobs of one shot are adjacent, so a change of shot means closing the previous row, if there
    // was one, and opening a new heading and row.
    if (job.shot != shown) {
      rows += std::string(shown ? "</div>\n" : "") + "<h2>" + Html(job.shot->what) + "</h2>\n<div class=\"row\">\n";
      shown = job.shot;
    }
    // The report is read only after a successful exit; otherwise the verdict points to the log.
    const std::string json = job.rc == 0 ? ReadAll((work / (job.base + ".json")).string()) : "";
    std::string verdict = "ok";
    if (job.rc != 0) verdict = "the run failed (exit " + std::to_string(job.rc) + ", see .runs/" + job.base + ".log)";
    else if (!ReportClean(json)) verdict = "problems on screen: " + json;
    if (verdict != "ok") {
      ++bad;
      std::fprintf(stderr, "unpark: --gallery: %s: %s\n", job.base.c_str(), verdict.c_str());
    }
    // The image path is relative to the page, so the folder can be moved as a whole.
    rows += "<figure><img src=\"" + job.base + ".png\" alt=\"" + Html(job.shot->what) + " at " + job.size +
            "\"><figcaption>" + job.size + (verdict == "ok" ? "" : " &mdash; " + Html(verdict)) +
            "</figcaption></figure>\n";
  }
  // Closes the last row, which no following shot would close.
  if (shown) rows += "</div>\n";
  std::ofstream index(fs::path(dir) / "index.html");
  index << "<!doctype html>\n<meta charset=\"utf-8\">\n<title>unpark gallery</title>\n"
           "<style>body{font-family:sans-serif;background:#222;color:#eee} .row{display:flex;gap:16px;"
           "align-items:flex-start} img{height:480px;border:1px solid #555} figure{margin:0}</style>\n"
        << "<h1>unpark gallery</h1>\n<p>" << (bad ? std::to_string(bad) + " pictures with problems" : "every text fits")
        << "</p>\n"
        << rows;
  // Standard output gets a one-line summary, while the individual problems went to standard error.
  std::printf("{\"gallery\": \"%s\", \"pictures\": %zu, \"problems\": %d}\n", dir.c_str(), jobs.size(), bad);
  return bad ? 1 : 0;
}

}  // namespace unpark
