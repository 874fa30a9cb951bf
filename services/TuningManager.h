#pragma once
// Remote configuration: fetches the values (cached up to an hour) and keeps the ones the game
// reads in the stored preferences, each under "remote." + its key, so a remote key can never
// overwrite the save or any other stored value. Reads never wait for the network.
#include <functional>
#include <string>
#include <vector>

#include "services/ServiceInterfaces.h"

namespace unpark {

class TuningManager {
 public:
  static constexpr const char* kPrefix = "remote.";
  static constexpr int kCacheSeconds = 3600;
  static const std::vector<std::string>& KeysRead();

  static TuningManager& Ins();
  void Init();
  // The value fetched in this or an earlier run, or "".
  static std::string StringValue(const std::string& key);
  void FetchData(std::function<void(bool success)> callback);
  void FetchComplete(FetchTask task);

  std::function<void(bool)> fetchCallback;
};

}  // namespace unpark
