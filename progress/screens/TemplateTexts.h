#pragma once
// The windows' templates carry their button captions in English. These follow the chosen language:
// each caption the language table knows (by its English wording) is shown in that language, now
// and again whenever the language changes while the window is open.
#include <string>

namespace unpark {

class Node;

// The language table's key for a template caption, or "" when it has none.
std::string TemplateTextKey(const std::string& english);

// Localises every known caption under `root`; with `follow`, again on each change of language for
// as long as `root` lives.
void LocalizeTemplateTexts(Node* root, bool follow = true);

}  // namespace unpark
