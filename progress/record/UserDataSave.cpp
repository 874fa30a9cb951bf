// The save format of the player record: one compact JSON object, the fields in declaration order
// under their own names. The reader takes what it can: a member of the wrong kind or out of range
// keeps its default, a bad entry of a container is skipped, unknown members are ignored.
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "progress/record/UserData.h"

namespace unpark {
namespace {

using json = nlohmann::ordered_json;

// A float written as the shortest decimal that reads back as the same float (0.1f is 0.1, not
// 0.10000000149011612).
double FloatForJson(float f) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  // The widened value stays in place if the text cannot be read back.
  double d = f;
  std::from_chars(buf, r.ptr, d);
  return d;
}

std::optional<int64_t> AsInt64(const json& v) {
  // The library's is_number_integer is also true for unsigned values, so those are excluded here
  // and get their own range test below.
  if (v.is_number_integer() && !v.is_number_unsigned()) return v.get<int64_t>();
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    // Anything above the signed maximum is refused instead of wrapping to a negative number.
    if (u <= uint64_t(std::numeric_limits<int64_t>::max())) return int64_t(u);
  }
  return std::nullopt;
}

std::optional<int32_t> AsInt32(const json& v) {
  auto w = AsInt64(v);
  // The range is tested at 64 bits, before narrowing: 2147483648 is refused and does not turn into
  // -2147483648.
  if (!w || *w < std::numeric_limits<int32_t>::min() || *w > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return int32_t(*w);
}

std::optional<int32_t> ParseInt32(const std::string& s) {
  int32_t v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole string must be used up, so "12a" is refused even though 12 parses. "-3" is accepted,
  // while "+3" and the empty string are not.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

// The JSON reader refuses a whole document over one number no double can hold (1e309). Such a
// number is written over with null before parsing, so it reads as a member of the wrong kind:
// that one field (or container entry) is absent and the rest of the record loads.
std::string NullOverflowingNumbers(const std::string& text) {
  // One pass that tracks whether it is inside a string, so digits in string values and member
  // names are copied untouched.
  std::string out;
  bool inString = false;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    char c = text[i];
    if (inString) {
      out += c;
      // An escaped character is copied together with its backslash; otherwise the quote in \"
      // would end the string early and the text after it would be scanned for numbers.
      if (c == '\\' && i + 1 < n) out += text[++i];
      else if (c == '"') inString = false;
      ++i;
      continue;
    }
    if (c == '"') {
      inString = true;
      out += c;
      ++i;
      continue;
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
      size_t j = i + 1;
      // The run is taken greedily without checking number syntax. A malformed one such as 1-2 is
      // copied unchanged and left for the parser to refuse.
      while (j < n && (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == '.' || text[j] == 'e' ||
                       text[j] == 'E' || text[j] == '+' || text[j] == '-'))
        ++j;
      const std::string token = text.substr(i, j - i);
      const double d = std::strtod(token.c_str(), nullptr);
      // strtod gives infinity on overflow. So {"coin":1e309} becomes {"coin":null}, the integer
      // reader refuses null, and coin goes back to 500 while the other members load.
      out += std::isinf(d) ? std::string("null") : token;
      i = j;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

// How one field is written and read. `read` returns false when the member is treated as absent;
// `partial` is set when some entries of a container were skipped.
struct Field {
  // The saved member name, used both for writing and for lookup on load. Renaming it makes the
  // value in existing saves an unknown member, which is ignored.
  const char* key;
  std::function<json(const UserData&)> write;
  // Readers test the kind of the value before they touch the record, so a false return leaves the
  // field as it was; Deserialize then puts the default in.
  std::function<bool(UserData&, const json&, bool& partial)> read;
};

constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

// Both bounds are inclusive, and a value outside them is refused, not clamped: signDays allows 0
// to 7, so 8 counts as absent. The lambdas hold a member pointer and no record, which lets the
// same entry serve the live record and the defaults.
Field IntF(const char* key, int32_t UserData::*m, int32_t lo = kIntMin, int32_t hi = kIntMax) {
  return {key, [m](const UserData& u) { return json(u.*m); },
          [m, lo, hi](UserData& u, const json& v, bool&) {
            auto i = AsInt32(v);
            if (!i || *i < lo || *i > hi) return false;
            u.*m = *i;
            return true;
          }};
}

// Time stamps and durations: never before 1970.
Field LongF(const char* key, int64_t UserData::*m) {
  return {key, [m](const UserData& u) { return json(u.*m); },
          [m](UserData& u, const json& v, bool&) {
            auto i = AsInt64(v);
            if (!i || *i < 0) return false;
            u.*m = *i;
            return true;
          }};
}

Field BoolF(const char* key, bool UserData::*m) {
  return {key, [m](const UserData& u) { return json(u.*m); },
          [m](UserData& u, const json& v, bool&) {
            // Numbers are not converted, so a saved 0 or 1 is refused.
            if (!v.is_boolean()) return false;
            u.*m = v.get<bool>();
            return true;
          }};
}

Field StringF(const char* key, std::string UserData::*m) {
  return {key, [m](const UserData& u) { return json(u.*m); },
          [m](UserData& u, const json& v, bool&) {
            if (!v.is_string()) return false;
            u.*m = v.get<std::string>();
            return true;
          }};
}

Field FloatF(const char* key, float UserData::*m, bool nonNegative) {
  return {key, [m](const UserData& u) { return json(FloatForJson(u.*m)); },
          [m, nonNegative](UserData& u, const json& v, bool&) {
            // Integers pass too, so a whole value written as 3 still loads.
            if (!v.is_number()) return false;
            double d = v.get<double>();
            // Tested as a double before narrowing, because converting a double beyond the float
            // range is undefined.
            if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return false;
            if (nonNegative && d < 0) return false;
            u.*m = float(d);
            return true;
          }};
}

Field DoubleF(const char* key, double UserData::*m) {
  return {key, [m](const UserData& u) { return json(u.*m); },
          [m](UserData& u, const json& v, bool&) {
            if (!v.is_number()) return false;
            double d = v.get<double>();
            // Negative amounts are refused for each double field; there is no switch for it as in
            // FloatF.
            if (!std::isfinite(d) || d < 0) return false;
            u.*m = d;
            return true;
          }};
}

// _tosetInt: clear, then add every element; elements that are not 32-bit integers are skipped.
Field SetIntF(const char* key, OrderedSet<int32_t> UserData::*m) {
  return {key,
          [m](const UserData& u) {
            json a = json::array();
            for (int32_t v : u.*m) a.push_back(v);
            return a;
          },
          [m](UserData& u, const json& v, bool& partial) {
            // Refused before the clear, so a value of the wrong kind does not empty the set.
            if (!v.is_array()) return false;
            (u.*m).Clear();
            for (const json& e : v) {
              // One bad element does not fail the field: [1014,"x",2006] loads 1014 and 2006 and
              // sets partial.
              if (auto i = AsInt32(e)) (u.*m).Add(*i);
              else partial = true;
            }
            return true;
          }};
}

// _tosetString
Field SetStringF(const char* key, OrderedSet<std::string> UserData::*m) {
  return {key,
          [m](const UserData& u) {
            json a = json::array();
            for (const std::string& v : u.*m) a.push_back(v);
            return a;
          },
          [m](UserData& u, const json& v, bool& partial) {
            if (!v.is_array()) return false;
            (u.*m).Clear();
            // Only strings are taken, with no conversion: ["1_3",7] keeps "1_3" and sets partial.
            for (const json& e : v) {
              if (e.is_string()) (u.*m).Add(e.get<std::string>());
              else partial = true;
            }
            return true;
          }};
}

// _todictIntInt: member names are decimal keys.
Field MapIntIntF(const char* key, OrderedMap<int32_t, int32_t> UserData::*m) {
  return {key,
          [m](const UserData& u) {
            json o = json::object();
            // JSON member names must be strings, so the integer key is written as decimal text and
            // parsed back on load.
            for (const auto& [k, v] : u.*m) o[std::to_string(k)] = v;
            return o;
          },
          [m](UserData& u, const json& v, bool& partial) {
            if (!v.is_object()) return false;
            (u.*m).Clear();
            for (auto it = v.begin(); it != v.end(); ++it) {
              auto k = ParseInt32(it.key());
              auto val = AsInt32(it.value());
              // Key and value must both be valid: {"5":2,"x":1} keeps only 5 with value 2. Names
              // that parse to the same number, such as "7" and "07", share one entry and the later
              // value stays.
              if (k && val) (u.*m)[*k] = *val;
              else partial = true;
            }
            return true;
          }};
}

// _todictStringHouse: inner members "lv" and "puttime"; others are skipped.
Field HousesF(const char* key) {
  return {key,
          [](const UserData& u) {
            json o = json::object();
            for (const auto& [k, h] : u.homeHouses) o[k] = json{{"lv", h.lv}, {"puttime", h.puttime}};
            return o;
          },
          [](UserData& u, const json& v, bool& partial) {
            if (!v.is_object()) return false;
            u.homeHouses.Clear();
            for (auto it = v.begin(); it != v.end(); ++it) {
              const json& in = it.value();
              if (!in.is_object()) {
                partial = true;
                continue;
              }
              // Starts from zeros for each entry, so a house that lacks "lv" or "puttime" still
              // loads with 0 there.
              _House h;
              bool ok = true;
              if (auto f = in.find("lv"); f != in.end()) {
                auto i = AsInt32(*f);
                // A member that is present but wrong drops the whole house, unlike a missing one.
                // Negative levels are refused, while puttime takes the full 64-bit range.
                if (i && *i >= 0) h.lv = *i;
                else ok = false;
              }
              if (auto f = in.find("puttime"); f != in.end()) {
                auto i = AsInt64(*f);
                if (i) h.puttime = *i;
                else ok = false;
              }
              if (ok) u.homeHouses[it.key()] = h;
              else partial = true;
            }
            return true;
          }};
}

Field ModeF(const char* key) {
  return {key, [](const UserData& u) { return json(static_cast<int32_t>(u.emlvt)); },
          [](UserData& u, const json& v, bool&) {
            auto i = AsInt32(v);
            // Checked before the cast, so only 0 to 3 can become a mode. The mode is saved as its
            // number, which means renumbering EmLvType would change the meaning of existing saves.
            if (!i || *i < 0 || *i > 3) return false;
            u.emlvt = static_cast<EmLvType>(*i);
            return true;
          }};
}

// The single list behind Keys, Serialize and Deserialize. A new member of UserData is neither
// saved nor loaded until it has an entry here, and the position of the entry sets its place in the
// output. The list is built once, on first use.
const std::vector<Field>& Fields() {
  using U = UserData;
  static const std::vector<Field> fields = {
      IntF("coin", &U::coin, 0),
      BoolF("music", &U::music),
      BoolF("sound", &U::sound),
      BoolF("vibration", &U::vibration),
      StringF("language", &U::language),
      ModeF("emlvt"),
      IntF("lv", &U::lv, 0),
      IntF("ordinarylv", &U::ordinarylv, 0),
      IntF("bosslv", &U::bosslv, 0),
      IntF("bigcarlv", &U::bigcarlv, 0),
      // An equipped skin must sit in the band of its slot.
      IntF("skincar", &U::skincar, 1, 2000),
      IntF("skinscenery", &U::skinscenery, 2001, 3000),
      IntF("skinexhaust", &U::skinexhaust, 3001, 4000),
      IntF("skinrole", &U::skinrole, 4001, 5000),
      SetIntF("skins", &U::skins),
      SetIntF("notSkins", &U::notSkins),
      SetIntF("newMarks", &U::newMarks),
      FloatF("resultSkinCount", &U::resultSkinCount, true),
      IntF("resultCoinId", &U::resultCoinId, 0),
      FloatF("resultCoinCount", &U::resultCoinCount, true),
      MapIntIntF("difficultyLvs", &U::difficultyLvs),
      SetIntF("novices", &U::novices),
      IntF("playSlotCount", &U::playSlotCount, 0),
      LongF("clickSlotBuyBtnTime", &U::clickSlotBuyBtnTime),
      SetIntF("tasks", &U::tasks),
      FloatF("tointerstitialtime", &U::tointerstitialtime, false),
      LongF("loginTime", &U::loginTime),
      IntF("ticket", &U::ticket, 0),
      IntF("taskPassOrdinaryLevel", &U::taskPassOrdinaryLevel, 0),
      IntF("passDifficultyCount", &U::passDifficultyCount, 0),
      IntF("signDays", &U::signDays, 0, 7),
      LongF("signTime", &U::signTime),
      BoolF("isSwipeScreen", &U::isSwipeScreen),
      LongF("onelongtime", &U::onelongtime),
      IntF("onegamefps", &U::onegamefps),
      BoolF("sysupdate", &U::sysupdate),
      MapIntIntF("skinPiece", &U::skinPiece),
      SetIntF("taskInfo", &U::taskInfo),
      BoolF("isGetHomeCoin", &U::isGetHomeCoin),
      BoolF("isSpendCoin", &U::isSpendCoin),
      IntF("resultCoinShowCount", &U::resultCoinShowCount),
      BoolF("isShowBoxNovice", &U::isShowBoxNovice),
      SetIntF("taskExtraReward", &U::taskExtraReward),
      SetIntF("difficultyLvExtraReward", &U::difficultyLvExtraReward),
      IntF("taskExtraRewardCount", &U::taskExtraRewardCount),
      IntF("taskExtraRewardScore", &U::taskExtraRewardScore, 0),
      IntF("sock", &U::sock, 0),
      IntF("dailySock", &U::dailySock, 0),
      IntF("sockSum", &U::sockSum, 0),
      IntF("christmasQuotaTicket", &U::christmasQuotaTicket),
      IntF("christmasQuotaCoin", &U::christmasQuotaCoin),
      StringF("firstInstallDay", &U::firstInstallDay),
      StringF("intervalDay", &U::intervalDay),
      StringF("curPhase2Day", &U::curPhase2Day),
      DoubleF("totalAdRevenue", &U::totalAdRevenue),
      IntF("homeId", &U::homeId, 1),
      IntF("homeExps", &U::homeExps, 0),
      HousesF("homeHouses"),
      SetStringF("houseFirstGetCoin", &U::houseFirstGetCoin),
      IntF("taskPlaySlotCount", &U::taskPlaySlotCount, 0),
  };
  return fields;
}

const Field* FindField(const std::string& key) {
  for (const Field& f : Fields())
    if (key == f.key) return &f;
  // Null makes Deserialize pass over the member without reporting it.
  return nullptr;
}

}  // namespace

std::vector<std::string> UserData::Keys() {
  std::vector<std::string> out;
  for (const Field& f : Fields()) out.emplace_back(f.key);
  return out;
}

std::string UserData::Serialize() const {
  json o = json::object();
  // The ordered JSON type keeps insertion order, so the text follows the order of the field list.
  for (const Field& f : Fields()) o[f.key] = f.write(*this);
  // Text that is not valid UTF-8 (from an old copy) is written with replacement characters
  // rather than failing the whole save.
  return o.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Only members present in the text are written; the others keep what this record already holds.
// Loading into a freshly constructed record therefore gives defaults for missing members, while
// loading over a used one mixes old and new values.
UserDataLoad UserData::Deserialize(const std::string& text) {
  UserDataLoad r;
  // Empty text is reported as Empty, not Damaged, and the record is untouched.
  if (text.empty()) return r;
  // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
  // Nothing has been written to the record by then.
  json doc = json::parse(NullOverflowingNumbers(text), nullptr, false);
  if (doc.is_discarded()) {
    r.status = UserDataLoad::Status::Damaged;
    r.error = "not valid JSON";
    return r;
  }
  if (!doc.is_object()) {
    r.status = UserDataLoad::Status::Damaged;
    r.error = "not a JSON object";
    return r;
  }
  r.status = UserDataLoad::Status::Loaded;
  // A fresh record supplies the fallback values, including the four starting skins.
  const UserData defaults;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const Field* f = FindField(it.key());
    if (!f) continue;
    bool partial = false;
    if (!f->read(*this, it.value(), partial)) {
      // Treated as absent: back to the construction default.
      bool unused = false;
      // The default goes through the field's own writer and reader, so no code per type is needed.
      // This works only while each default passes its field's limits, as homeId 1 does with its
      // minimum of 1.
      f->read(*this, f->write(defaults), unused);
      r.rejected.push_back(it.key());
    } else if (partial) {
      // The readable entries stay loaded; the name is listed only to report that some were
      // skipped.
      r.rejected.push_back(it.key());
    }
  }
  // The default car skin is always owned.
  skins.Add(1014);
  return r;
}

}  // namespace unpark
