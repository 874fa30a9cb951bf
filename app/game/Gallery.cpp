#include "app/game/Gallery.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace unpark {

namespace {

// Starts `self` with `args`, its output to `log`; the child's pid, or -1 when it did not start.
pid_t StartChild(const std::string& self, const std::vector<std::string>& args, const std::string& log,
                 const std::string& locale) {
  std::vector<std::string> all{self};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  // The game takes its first language from the system's: a locale of its own picks the language.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    if (!locale.empty() && (v.rfind("LANG=", 0) == 0 || v.rfind("LC_ALL=", 0) == 0 || v.rfind("LC_MESSAGES=", 0) == 0))
      continue;
    env.push_back(v);
  }
  if (!locale.empty()) env.push_back("LANG=" + locale);
  std::vector<char*> envp;
  for (std::string& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  int err = posix_spawn(&pid, self.c_str(), &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  return err == 0 ? pid : -1;
}

// The child's exit code, or -1 when it did not end by itself.
int WaitChild(pid_t pid) {
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The report's lists are empty exactly when nothing was found.
bool ReportClean(const std::string& json) {
  return json.find("\"overflows\": []") != std::string::npos && json.find("\"overlaps\": []") != std::string::npos;
}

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

const std::vector<GalleryShot>& Gallery::Shots() {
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
      {"skins", "the skin shop", {"--frames", "330", "--gallery-press", "left/btn1@240"}},
      {"challenge", "a challenge level's board", {"--frames", "200", "--level", "1_0"}},
      {"rescue", "a rescue level's board", {"--frames", "200", "--level", "2_0"}},
      {"boss", "a boss level's board", {"--frames", "200", "--level", "3_0"}},
  };
  return shots;
}

const std::vector<std::string>& Gallery::Sizes() {
  static const std::vector<std::string> sizes = {"720x1280", "1080x2400", "1280x720"};
  return sizes;
}

int Gallery::Run(const std::string& dir, const std::string& self) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "unpark: --gallery: cannot make %s (%s)\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  const fs::path work = fs::path(dir) / ".runs";
  int bad = 0;
  std::string rows;
  for (const GalleryShot& shot : Shots()) {
    rows += "<h2>" + Html(shot.what) + "</h2>\n<div class=\"row\">\n";
    // The sizes of one shot run side by side, each in its own data folder.
    std::vector<pid_t> runs;
    for (const std::string& size : Sizes()) {
      const std::string base = shot.name + "_" + size;
      const fs::path data = work / base;
      fs::remove_all(data, ec);
      fs::create_directories(data, ec);
      const std::string png = (fs::path(dir) / (base + ".png")).string();
      std::vector<std::string> args{"--data-dir", data.string(), "--size", size, "--screenshot", png, "--seed", "7",
                                    "--gallery-report", (work / (base + ".json")).string()};
      args.insert(args.end(), shot.args.begin(), shot.args.end());
      runs.push_back(StartChild(self, args, (work / (base + ".log")).string(), shot.locale));
    }
    for (size_t k = 0; k < Sizes().size(); ++k) {
      const std::string& size = Sizes()[k];
      const std::string base = shot.name + "_" + size;
      const int rc = WaitChild(runs[k]);
      const std::string json = rc == 0 ? ReadAll((work / (base + ".json")).string()) : "";
      std::string verdict = "ok";
      if (rc != 0) verdict = "the run failed (exit " + std::to_string(rc) + ", see .runs/" + base + ".log)";
      else if (!ReportClean(json)) verdict = "text problems: " + json;
      if (verdict != "ok") {
        ++bad;
        std::fprintf(stderr, "unpark: --gallery: %s: %s\n", base.c_str(), verdict.c_str());
      }
      rows += "<figure><img src=\"" + base + ".png\" alt=\"" + Html(shot.what) + " at " + size +
              "\"><figcaption>" + size + (verdict == "ok" ? "" : " &mdash; " + Html(verdict)) + "</figcaption></figure>\n";
    }
    rows += "</div>\n";
  }
  std::ofstream index(fs::path(dir) / "index.html");
  index << "<!doctype html>\n<meta charset=\"utf-8\">\n<title>unpark gallery</title>\n"
           "<style>body{font-family:sans-serif;background:#222;color:#eee} .row{display:flex;gap:16px;"
           "align-items:flex-start} img{height:480px;border:1px solid #555} figure{margin:0}</style>\n"
        << "<h1>unpark gallery</h1>\n<p>" << (bad ? std::to_string(bad) + " pictures with problems" : "every text fits")
        << "</p>\n"
        << rows;
  std::printf("{\"gallery\": \"%s\", \"pictures\": %zu, \"problems\": %d}\n", dir.c_str(),
              Shots().size() * Sizes().size(), bad);
  return bad ? 1 : 0;
}

}  // namespace unpark
