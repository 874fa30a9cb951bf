/*
 * Turns a JSON object of named clips into a ClipSet, checking it on the way. Control goes down
 * from clips to tracks to keys, and the path string gains a member or index at each level, so that
 * an error names the exact spot. The first error ends the whole parse with false; clips completed
 * before it are already in `out`.
 */
#include "engine/anim/ClipParser.h"

namespace unpark {

using nlohmann::json;

namespace {

bool ParseProp(std::string_view s, TrackProp* out) {
  if (s == "pos") *out = TrackProp::Position;
  else if (s == "rot") *out = TrackProp::Rotation;
  else if (s == "scale") *out = TrackProp::Scale;
  else if (s == "active") *out = TrackProp::Active;
  else return false;
  return true;
}

bool ParseKey(JsonReader& r, const json& k, const std::string& path, TrackProp prop, Keyframe* out) {
  bool vis = prop == TrackProp::Active;
  // A visibility key is a pair such as [0.5, true]; the other properties take a time and three
  // components, such as [0.5, 0, 90, 0].
  size_t want = vis ? 2 : 4;
  if (!k.is_array() || k.size() != want || !k[0].is_number())
    return r.Fail(path, vis ? "expected a key [t, v]" : "expected a key [t, x, y, z]");
  out->t = k[0].get<float>();
  if (vis) {
    if (k[1].is_boolean()) out->v.x = k[1].get<bool>() ? 1.f : 0.f;
    else if (k[1].is_number()) out->v.x = k[1].get<float>() != 0 ? 1.f : 0.f;
    else return r.Fail(JsonReader::Index(path, 1), "expected 0, 1, true or false");
    return true;
  }
  for (size_t i = 1; i < 4; ++i)
    if (!k[i].is_number()) return r.Fail(JsonReader::Index(path, i), "expected a number");
  out->v = {k[1].get<float>(), k[2].get<float>(), k[3].get<float>()};
  return true;
}

bool ParseTrack(JsonReader& r, const json& t, const std::string& path, AnimationTrack* out) {
  if (!r.Object(t, path) || !r.OnlyKnown(t, path, {"path", "prop", "keys"})) return false;
  // Optional: without it the path stays empty and the track animates the root itself.
  if (t.contains("path") && !r.String(t["path"], JsonReader::Member(path, "path"), &out->path)) return false;
  std::string prop;
  if (!t.contains("prop")) return r.Fail(JsonReader::Member(path, "prop"), "missing (pos, rot, scale or active)");
  if (!r.String(t["prop"], JsonReader::Member(path, "prop"), &prop)) return false;
  // Settled before the keys are read, because the property decides the shape each key must have.
  if (!ParseProp(prop, &out->prop)) return r.Fail(JsonReader::Member(path, "prop"), "expected pos, rot, scale or active");
  std::string kp = JsonReader::Member(path, "keys");
  if (!t.contains("keys")) return r.Fail(kp, "missing");
  const json& keys = t["keys"];
  if (!r.Array(keys, kp)) return false;
  // ParseClips reads the last key of a finished track, so an empty list must not get through.
  if (keys.empty()) return r.Fail(kp, "expected at least one key");
  for (size_t i = 0; i < keys.size(); ++i) {
    Keyframe k;
    if (!ParseKey(r, keys[i], JsonReader::Index(kp, i), out->prop, &k)) return false;
    // Equal times are allowed and make a jump: after a key at 0, keys at 1 holding 0 and then 5
    // give 0 at time 1 and continue from 5 just after it.
    if (!out->keys.empty() && k.t < out->keys.back().t)
      return r.Fail(JsonReader::Index(kp, i), "key times must not decrease");
    out->keys.push_back(k);
  }
  return true;
}

}  // namespace

bool ParseClips(JsonReader& r, const json& clips, const std::string& path, ClipSet* out) {
  if (!r.Object(clips, path)) return false;
  for (auto it = clips.begin(); it != clips.end(); ++it) {
    std::string cp = JsonReader::Member(path, it.key());
    const json& c = it.value();
    if (!r.Object(c, cp) || !r.OnlyKnown(c, cp, {"length", "loop", "tracks"})) return false;
    AnimationClip clip;
    clip.name = it.key();
    bool hasLength = c.contains("length");
    if (hasLength && !r.Number(c["length"], JsonReader::Member(cp, "length"), &clip.length)) return false;
    if (clip.length < 0) return r.Fail(JsonReader::Member(cp, "length"), "expected a length of 0 or more");
    if (c.contains("loop") && !r.Bool(c["loop"], JsonReader::Member(cp, "loop"), &clip.loop)) return false;
    if (c.contains("tracks")) {
      std::string tp = JsonReader::Member(cp, "tracks");
      if (!r.Array(c["tracks"], tp)) return false;
      for (size_t i = 0; i < c["tracks"].size(); ++i) {
        AnimationTrack t;
        if (!ParseTrack(r, c["tracks"][i], JsonReader::Index(tp, i), &t)) return false;
        // Without a written length the clip lasts until its latest key: tracks ending at 0.5 and 2
        // give 2. A written length stands, even 0 or one shorter than the keys.
        if (!hasLength) clip.length = std::max(clip.length, t.keys.back().t);
        clip.tracks.push_back(std::move(t));
      }
    }
    (*out)[clip.name] = std::move(clip);
  }
  return true;
}

}  // namespace unpark
