/*
 * Replays scripted input by frame number. Load parses the file once into a list of steps;
 * QueueFrame then sends a frame's pointer and wheel steps to the input queue, but calls the UI's
 * back handler directly. Load appends and keeps the steps read before a bad line.
 */
#include "app/game/FrameScript.h"

#include <fstream>
#include <sstream>

#include "framework/UIBase.h"

namespace unpark {

bool FrameScript::Load(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = path + ": cannot read the script";
    return false;
  }
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // Cutting the comment first turns a comment-only line into a blank one, which is skipped
    // below.
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream ss(line);
    long long frame = 0;
    std::string kind;
    float x = 0, y = 0;
    if (!(ss >> frame)) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      *error = path + ":" + std::to_string(lineNo) + ": expected FRAME down|move|up X Y";
      return false;
    }
    std::string rest;
    // All kinds need both coordinates, even back, and a further word makes the line malformed.
    if (!(ss >> kind >> x >> y) || frame < 0 || (ss >> rest)) {
      *error = path + ":" + std::to_string(lineNo) + ": expected FRAME down|move|up X Y";
      return false;
    }
    if (kind == "wheelup" || kind == "wheeldown") {
      steps_.push_back({frame, {PointerType::Move, {x, y}, 0}, Kind::Wheel, kind == "wheelup" ? 1.0f : -1.0f});
      continue;
    }
    if (kind == "back") {
      steps_.push_back({frame, {}, Kind::Back, 0});
      continue;
    }
    PointerType t;
    if (kind == "down") t = PointerType::Down;
    else if (kind == "move") t = PointerType::Move;
    else if (kind == "up") t = PointerType::Up;
    else {
      *error = path + ":" + std::to_string(lineNo) + ": unknown pointer action '" + kind + "'";
      return false;
    }
    steps_.push_back({frame, {t, {x, y}, 0}, Kind::Pointer, 0});
  }
  return true;
}

void FrameScript::QueueFrame(long long frame) const {
  // Scans the whole list, so the script needn't be sorted; steps of one frame keep file order.
  for (const Step& s : steps_) {
    if (s.frame != frame) continue;
    if (s.kind == Kind::Pointer) Input::Queue(s.event);
    else if (s.kind == Kind::Wheel) Input::QueueWheel(WheelEvent{s.event.position, s.wheel});
    else UIBase::Ins()->OnBack();
  }
}

}  // namespace unpark
