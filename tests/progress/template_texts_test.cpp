// The templates' English captions follow the chosen language, also when it changes while shown.
#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/ui/Widgets.h"
#include "framework/I18NManager.h"
#include "progress/screens/TemplateTexts.h"
#include "tests/testkit/TestWorld.h"

namespace unpark::test {
namespace {

class TemplateTextsTest : public WorldTest {};

TEST_F(TemplateTextsTest, CaptionsTakeTheLanguageAndFollowItsChanges) {
  bool loaded = false;
  I18NManager::Ins()->InitLanguage("config/language", [&] { loaded = true; });
  Frames(2);
  ASSERT_TRUE(loaded);
  I18NManager::Ins()->SetLanguage("Deutsch");
  Node* win = Node::Create("win");
  auto caption = [&](const char* name, const char* text) {
    Node* n = Node::Create(name, win);
    n->AddComponent<UIText>()->text = text;
    return n->GetComponent<UIText>();
  };
  UIText* next = caption("next", "Next");
  UIText* restart = caption("restart", "Restart");
  UIText* score = caption("score", "+40");  // not a caption: left alone
  LocalizeTemplateTexts(win);
  EXPECT_EQ(next->text, "Weiter");
  EXPECT_EQ(restart->text, "Neustart");
  EXPECT_EQ(score->text, "+40");
  I18NManager::Ins()->SetLanguage("中文繁體");
  EXPECT_EQ(next->text, "下一關");
  win->Destroy();
  Frames(1);
  I18NManager::Ins()->SetLanguage("English");  // a gone window is not touched
  EXPECT_EQ(TemplateTextKey("Settings"), "btn_settings");
  EXPECT_EQ(TemplateTextKey("Level 1"), "");
}

}  // namespace
}  // namespace unpark::test
