/*
 * Turns a tester's JSON text into a ServiceScript and answers two lookups on it. Parse creates one
 * Reader and passes it the values it finds; the Reader methods write straight into the script
 * being built and report a misfit through Fail. Reading mostly goes on after a misfit, and Parse
 * checks the Reader's ok flag at its end, so a half-filled script is never returned. Parts left
 * out of the text keep the defaults of the structs.
 */
#include "services/ServiceScript.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace unpark {
namespace {

using nlohmann::json;

// Built as Reader{source, error}, so the order of these two members matters. The error pointer may
// be null; ok then still records the failure.
struct Reader {
  std::string source;
  std::string* error;
  bool ok = true;
  void Fail(const std::string& where, const std::string& why) {
    // Only the first failure is written; later ones find ok already false and leave the message
    // alone.
    if (ok && error) *error = source + ": " + where + ": " + why;
    ok = false;
  }
  // Both ends pass, 0 and 86400. On a misfit *out keeps its earlier value, normally the default.
  // The is_number test must come first, because get<double> throws on a text.
  bool Seconds(const json& v, const std::string& where, float* out) {
    if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 86400) {
      Fail(where, "needs seconds from 0 to 86400");
      return false;
    }
    *out = v.get<float>();
    return true;
  }
  // The match is exact, including case, and *out is written only when a name fits.
  bool OneOf(const json& v, const std::string& where, std::initializer_list<const char*> names, std::string* out) {
    if (v.is_string())
      for (const char* n : names)
        if (v.get<std::string>() == n) {
          *out = n;
          return true;
        }
    // Joins the allowed names for the message: {"ok", "error"} gives "needs one of ok, error".
    std::string all;
    for (const char* n : names) all += (all.empty() ? "" : ", ") + std::string(n);
    Fail(where, "needs one of " + all);
    return false;
  }
  // A missing key counts as success and leaves the default in *out; only a value of another type
  // fails.
  bool Bool(const json& obj, const char* key, const std::string& where, bool* out) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_boolean()) {
      Fail(where + "." + key, "needs true or false");
      return false;
    }
    *out = it->get<bool>();
    return true;
  }

  // Comparing a JSON value with a text is simply false for other types, so no type check is needed
  // first. The bare "nofill" keeps the default delay of half a second, while {"nofill": 2} sets it
  // to 2.
  void Load(const json& v, const std::string& where, AdLoadOutcome* out) {
    if (v == "never") {
      out->kind = AdLoadOutcome::Kind::Never;
      return;
    }
    if (v == "nofill") {
      out->kind = AdLoadOutcome::Kind::NoFill;
      return;
    }
    if (v.is_object() && v.size() == 1 && (v.contains("fill") || v.contains("nofill"))) {
      out->kind = v.contains("fill") ? AdLoadOutcome::Kind::Fill : AdLoadOutcome::Kind::NoFill;
      // The object has exactly one member here, so its first value is the seconds: {"fill": 3}
      // becomes kind Fill with after = 3.
      Seconds(v.begin().value(), where, &out->after);
      return;
    }
    Fail(where, "needs {\"fill\": seconds}, {\"nofill\": seconds}, \"nofill\" or \"never\"");
  }
  // Same shape as Load, but the number is how long the ad stays up: {"dismiss": 4} closes after 4
  // seconds without a reward. A failed display needs no time.
  void Show(const json& v, const std::string& where, AdShowOutcome* out) {
    if (v == "fail") {
      out->kind = AdShowOutcome::Kind::FailToDisplay;
      return;
    }
    if (v.is_object() && v.size() == 1 && (v.contains("reward") || v.contains("dismiss"))) {
      out->kind = v.contains("reward") ? AdShowOutcome::Kind::Reward : AdShowOutcome::Kind::Dismiss;
      Seconds(v.begin().value(), where, &out->hiddenAfter);
      return;
    }
    Fail(where, "needs {\"reward\": seconds}, {\"dismiss\": seconds} or \"fail\"");
  }
  // Each field may be missing and then keeps its default. The first field of the wrong type ends
  // the reading of this ad kind, while a bad list entry only marks the failure and the loop goes
  // on.
  void Kind(const json& v, const std::string& where, AdKindScript* out) {
    if (!v.is_object()) return Fail(where, "needs an object");
    if (auto it = v.find("load"); it != v.end()) {
      if (!it->is_array()) return Fail(where + ".load", "needs a list");
      // The entry is appended before it is read, so a misfit leaves a default entry in the list;
      // the failure it records makes Parse drop the whole script.
      for (size_t i = 0; i < it->size(); ++i) Load((*it)[i], where + ".load[" + std::to_string(i) + "]", &out->loads.emplace_back());
    }
    if (auto it = v.find("show"); it != v.end()) {
      if (!it->is_array()) return Fail(where + ".show", "needs a list");
      for (size_t i = 0; i < it->size(); ++i) Show((*it)[i], where + ".show[" + std::to_string(i) + "]", &out->shows.emplace_back());
    }
    if (auto it = v.find("revenue"); it != v.end()) {
      if (!it->is_number() || it->get<double>() < 0 || it->get<double>() > 1000) return Fail(where + ".revenue", "needs dollars from 0 to 1000");
      out->revenue = it->get<double>();
    }
    if (auto it = v.find("network"); it != v.end()) {
      if (!it->is_string()) return Fail(where + ".network", "needs a text");
      out->network = it->get<std::string>();
    }
  }
};

}  // namespace

// REWARD leaves the switch and reaches the return below it, which also gives every path a result.
const AdKindScript& ServiceScript::Of(EmAdType kind) const {
  switch (kind) {
    case EmAdType::BANNER: return banner;
    case EmAdType::INTERSTITIAI: return interstitial;
    case EmAdType::REWARD: break;
  }
  return rewarded;
}

// Relies on the ascending order Parse leaves in the list: the last entry already reached wins.
// With (2, off) and (5, on), second 1 is on, second 3 is off and second 5 is on again.
bool ServiceScript::NetworkOnAt(float seconds) const {
  bool on = true;
  for (const auto& [at, value] : network)
    if (seconds >= at) on = value;
  return on;
}

std::optional<ServiceScript> ServiceScript::Parse(const std::string& text, const std::string& source, std::string* error) {
  // With exceptions turned off, malformed text gives a discarded value, which is not an object and
  // so fails just below.
  json j = json::parse(text, nullptr, false);
  Reader r{source, error};
  if (!j.is_object()) {
    r.Fail("the file", "is not a JSON object");
    return std::nullopt;
  }
  ServiceScript s;
  if (auto it = j.find("network"); it != j.end()) {
    if (it->is_boolean()) {
      // A single true or false becomes one entry at second 0, so it holds from the start.
      s.network.emplace_back(0.0f, it->get<bool>());
    } else if (it->is_array()) {
      for (size_t i = 0; i < it->size() && r.ok; ++i) {
        const json& e = (*it)[i];
        std::string where = "network[" + std::to_string(i) + "]";
        float at = 0;
        // The contains tests guard the e["at"] and e["on"] reads, since indexing a const JSON
        // object with a missing key is undefined.
        if (!e.is_object() || !e.contains("at") || !e.contains("on") || !e["on"].is_boolean()) {
          r.Fail(where, "needs {\"at\": seconds, \"on\": true|false}");
        } else if (r.Seconds(e["at"], where + ".at", &at)) {
          s.network.emplace_back(at, e["on"].get<bool>());
        }
      }
      // The sort must be stable: entries with equal times keep their written order, so the one
      // written last wins in NetworkOnAt.
      std::stable_sort(s.network.begin(), s.network.end(), [](auto& a, auto& b) { return a.first < b.first; });
    } else {
      r.Fail("network", "needs true, false or a list of {\"at\", \"on\"}");
    }
  }
  if (auto ads = j.find("ads"); ads != j.end()) {
    if (!ads->is_object()) r.Fail("ads", "needs an object");
    else
      for (auto [name, kind] : {std::pair{"banner", &s.banner}, {"interstitial", &s.interstitial}, {"rewarded", &s.rewarded}})
        if (auto it = ads->find(name); it != ads->end()) r.Kind(*it, std::string("ads.") + name, kind);
  }
  if (auto it = j.find("bidding"); it != j.end()) {
    std::string v;
    // The flag changes only when the word was accepted; the same holds for consent.update below.
    if (r.OneOf(*it, "bidding", {"ok", "error"}, &v)) s.biddingFails = v == "error";
  }
  if (auto c = j.find("consent"); c != j.end()) {
    if (!c->is_object()) {
      r.Fail("consent", "needs an object");
    } else {
      if (auto it = c->find("answer"); it != c->end()) r.OneOf(*it, "consent.answer", {"granted", "denied", "error", "ask"}, &s.consentAnswer);
      if (auto it = c->find("update"); it != c->end()) {
        std::string v;
        if (r.OneOf(*it, "consent.update", {"ok", "error"}, &v)) s.consentUpdateFails = v == "error";
      }
      r.Bool(*c, "required", "consent", &s.consentRequired);
    }
  }
  if (auto rc = j.find("remote"); rc != j.end()) {
    if (!rc->is_object()) {
      r.Fail("remote", "needs an object");
    } else {
      if (auto it = rc->find("values"); it != rc->end()) {
        if (!it->is_object()) r.Fail("remote.values", "needs an object of texts");
        else
          for (auto& [k, v] : it->items()) {
            // A text is taken as it is because dump would put quotes around it. Other values
            // become their JSON text, so true turns into "true".
            if (v.is_string()) s.remoteValues[k] = v.get<std::string>();
            else s.remoteValues[k] = v.dump();  // a rule may be written as JSON; the service carries it as text
          }
      }
      if (auto it = rc->find("fetch"); it != rc->end())
        r.OneOf(*it, "remote.fetch", {"success", "failure", "throttled", "pending", "cancelled"}, &s.fetchResult);
    }
  }
  if (auto a = j.find("analytics"); a != j.end() && a->is_object()) r.Bool(*a, "available", "analytics", &s.analyticsAvailable);
  if (auto a = j.find("social"); a != j.end() && a->is_object()) r.Bool(*a, "initializes", "social", &s.socialInitializes);
  if (auto p = j.find("player"); p != j.end()) {
    if (!p->is_object()) {
      r.Fail("player", "needs an object");
    } else {
      if (auto it = p->find("skipByAd"); it != p->end()) {
        if (!it->is_array()) r.Fail("player.skipByAd", "needs a list of level numbers");
        else
          for (size_t i = 0; i < it->size(); ++i) {
            const json& v = (*it)[i];
            // The upper bound also guarantees that the later conversion to int cannot overflow.
            if (!v.is_number_integer() || v.get<int64_t>() < 1 || v.get<int64_t>() > 100000)
              r.Fail("player.skipByAd[" + std::to_string(i) + "]", "needs a level number from 1");
            else s.skipByAdLevels.push_back(v.get<int>());
          }
      }
      if (auto it = p->find("after"); it != p->end()) r.Seconds(*it, "player.after", &s.skipAfter);
    }
  }
  // The one place where failures recorded by the Reader after the object check turn into nullopt.
  if (!r.ok) return std::nullopt;
  return s;
}

}  // namespace unpark
