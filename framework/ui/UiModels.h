#pragma once
// Models made for the 3-D scene but placed inside a UI tree (the board's bubbles, the results
// window's face, reward sparkles). The scene pass leaves UI trees to the UI pass, which draws only
// images and texts, so such a model is given flat images that the UI pass shows in its place; the
// model's nodes, names and clips stay as they are.
#include <string>

namespace unpark {

class Node;

namespace uimodels {

// The emotion bubble picture of face model "face_N", drawn `size` canvas units square.
inline constexpr const char* kFaceSprites = "gameres/face/";
// Shows face model `face` (an instance of "eff/facetest/<name>") as its bubble picture.
void DressFace(Node* face, const std::string& name, float size);
// Gives every mesh of `model` an image of `sprite` (plain colour when empty) tinted with the mesh's
// colour and sized to its width and height times `grow`, the model's metres drawn as `unitsPerMetre`
// canvas units.
void DressFlat(Node* model, float unitsPerMetre, const std::string& sprite, float grow = 1);

// Moves `model` (dressed flat, a sibling of `widget`) to the centre of `widget`'s rect.
void CentreOn(Node* model, const Node* widget);

}  // namespace uimodels
}  // namespace unpark
