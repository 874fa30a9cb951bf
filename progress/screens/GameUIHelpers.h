#pragma once
// Small widget chores shared by the level screens: texts, fills, visibility, whole-group fades,
// localised texts and whether a screen's template ships yet.
#include <functional>
#include <string>

#include "engine/Node.h"

namespace unpark::gameui {

void SetText(Node* n, const std::string& text);
// The "txt" child's text, or the node's own text.
void SetTxt(Node* n, const std::string& text);
std::string GetText(Node* n);
void SetFill(Node* n, float amount);
float GetFill(Node* n);
void Show(Node* n, bool on);
bool Shown(Node* n);
// Sets the opacity of every image and text under n (n included).
void SetGroupAlpha(Node* n, float alpha);
float GroupAlpha(Node* n);
// The localised text, or the key itself while no language table is loaded.
std::string L(const std::string& key);
// True when the UI template "prefabs/..." ships with the game.
bool HasTemplate(const std::string& path);
// A widget's pivot relative to the canvas centre, in canvas units (where the windows layer puts
// its children).
Vec3 CanvasCentred(const Node* widget);
// Wiggles a button about its normal: 25, -25, 25, 0 degrees, 0.2 s each; then func.
void Wiggle(Node* n, std::function<void()> func);

}  // namespace unpark::gameui
