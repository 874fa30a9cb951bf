/*
 * Sends each line to stderr, as the switches allow, then to the open log file, then to the
 * registered sinks. One process-wide state, made on first use, holds all of these under its mutex.
 * LogCapture is a sink that sorts lines into two lists to be searched later.
 */
#include "engine/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace unpark {
namespace {

struct LogState {
  std::mutex mu;
  std::FILE* file = nullptr;
  bool infoToStderr = true;
  bool errorToStderr = true;
  int nextSink = 1;
  std::map<int, Log::Sink> sinks;
  // Sinks (test captures) are not thread-safe themselves; calls to them are serialised.
  std::recursive_mutex sinkMu;
};

LogState& State() {
  static LogState s;
  return s;
}

}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
  LogState& s = State();
  std::map<int, Sink> sinks;
  {
    std::lock_guard lock(s.mu);
    const char* tag = level == LogLevel::Error ? "error: " : "";
    if (level == LogLevel::Error ? s.errorToStderr : s.infoToStderr) {
      // A string_view need not end in a zero byte, so its length goes along.
      std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
    }
    if (s.file) {
      std::fprintf(s.file, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
      std::fflush(s.file);
    }
    // Copied so that mu is free while sinks run: a sink may add or remove sinks, or log a line
    // itself, which the recursive sinkMu lets through.
    sinks = s.sinks;
  }
  std::lock_guard sinkLock(s.sinkMu);
  for (auto& [id, sink] : sinks) sink(level, line);
}

bool Log::OpenFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mu);
  if (s.file) std::fclose(s.file);
  // If this fails, the earlier file is already closed and file logging stays off.
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

void Log::CloseFile() {
  LogState& s = State();
  std::lock_guard lock(s.mu);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

void Log::SetInfoToStderr(bool on) {
  std::lock_guard lock(State().mu);
  State().infoToStderr = on;
}

void Log::SetErrorToStderr(bool on) {
  std::lock_guard lock(State().mu);
  State().errorToStderr = on;
}

int Log::AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mu);
  // Ids count up and are not reused, so a stale id cannot remove a newer sink.
  int id = s.nextSink++;
  s.sinks[id] = std::move(sink);
  return id;
}

void Log::RemoveSink(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mu);
  s.sinks.erase(id);
}

LogCapture::LogCapture() {
  id_ = Log::AddSink([this](LogLevel level, std::string_view line) {
    (level == LogLevel::Error ? errors : infos).emplace_back(line);
  });
}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

static bool Contains(const std::vector<std::string>& lines, std::string_view text) {
  for (const auto& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

bool LogCapture::HasError(std::string_view text) const { return Contains(errors, text); }
bool LogCapture::HasInfo(std::string_view text) const { return Contains(infos, text); }

}  // namespace unpark
