#pragma once
// The HUD's buttons are icons; their caption ("txt") sits small on a pill under the icon instead
// of over it. Applied to every button of a group, so buttons added to the template later get it.
namespace unpark {

class Node;

// Every direct child of `group` with an image and a "txt" child.
void PutCaptionsUnderIcons(Node* group);
// A pill behind a label of the bars, so its text reads on grass and on road alike.
void PutPillUnder(Node* label);

}  // namespace unpark
