/*
 * Checks how a label gets its translation from the English text it was authored with. The
 * component takes that text as its key when it starts, then looks the key up again on each
 * enabling and on a language change while shown. Since the key is kept apart from the displayed
 * text, any language can follow any other. Each test builds labels, runs frames so the components
 * can act, and compares the shown text.
 */
#include <gtest/gtest.h>

#include "LocalizationFixture.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "UI/Components/UITextToLocal.h"

namespace {

using Tovalen::Engine::Node;
using Tovalen::Engine::Scene;
using Tovalen::Engine::Text;
using Tovalen::GameUI::UITextToLocal;

// Labels on a scene that is updated after every app frame, as the game does.
class UITextToLocalTest : public Tovalen::Testing::LocalizationFixture {
protected:
    void SetUp() override {
        LocalizationFixture::SetUp();
        StartUp();
    }
    // The text is set before the component is added, because the component reads its key from the
    // label when it starts.
    Text& Label(const std::string& authored, Node* parent = nullptr) {
        Node& node = scene.CreateNode("Label", parent);
        Text& text = node.AddComponent<Text>();
        text.SetText(authored);
        node.AddComponent<UITextToLocal>();
        return text;
    }
    // The app goes first so that a changed device language is known before the labels update in
    // the same frame.
    void Frame() {
        app->Frame();
        scene.Update(1.0f / 60);
    }

    Scene scene;
};

TEST_F(UITextToLocalTest, TranslatesTheAuthoredTextOnStartAndKeepsUnknownTexts) {
    Text& shop = Label("Shop");
    Text& level = Label("LEVEL {0}");
    Text& other = Label("Tovalen");
    Frame();
    EXPECT_EQ(shop.GetText(), "Boutique");
    EXPECT_EQ(level.GetText(), "NIVEAU {0}");
    EXPECT_EQ(other.GetText(), "Tovalen");
    EXPECT_EQ(shop.GetNode().GetComponent<UITextToLocal>()->mKey, "Shop");
}

TEST_F(UITextToLocalTest, EveryEnablingTranslatesFromTheAuthoredEnglishAgain) {
    Node& panel = scene.CreateNode("Panel");
    Text& label = Label("Claim", &panel);
    Frame();
    ASSERT_EQ(label.GetText(), "Récupérer");

    label.SetText("Claim");  // code overwrote it: left alone while shown
    Frame();
    EXPECT_EQ(label.GetText(), "Claim");

    panel.SetActive(false);
    Frame();
    panel.SetActive(true);
    Frame();
    EXPECT_EQ(label.GetText(), "Récupérer");

    // Hidden through a change of language: shown again in the new one.
    panel.SetActive(false);
    Frame();
    SetDeviceLanguage("pt", "BR");
    Frame();
    panel.SetActive(true);
    Frame();
    EXPECT_EQ(label.GetText(), "Resgatar");
    EXPECT_EQ(label.GetNode().GetComponent<UITextToLocal>()->mKey, "Claim");
}

TEST_F(UITextToLocalTest, FollowsALanguageChangeWhileShown) {
    Text& label = Label("Settings");
    Frame();
    ASSERT_EQ(label.GetText(), "Paramètres");
    SetDeviceLanguage("zh", "TW");
    Frame();
    EXPECT_EQ(label.GetText(), "設定");
    // Going back to English works only through the kept key; the Chinese text on the label could
    // not be looked up.
    SetDeviceLanguage("en", "US");
    Frame();
    EXPECT_EQ(label.GetText(), "Settings");
}

TEST_F(UITextToLocalTest, AGivenLabelAndKeyAreUsedAsTheyAre) {
    Node& holder = scene.CreateNode("Holder");
    Node& target = scene.CreateNode("Target");
    Text& text = target.AddComponent<Text>();
    text.SetText("placeholder");
    auto& local = holder.AddComponent<UITextToLocal>();
    local.mText = &text;
    // With the key already given, the label's placeholder text must not replace it.
    local.mKey = "Next";
    scene.CreateNode("Bare").AddComponent<UITextToLocal>();  // no label anywhere: nothing to do
    Frame();
    EXPECT_EQ(text.GetText(), "Suivant");
}

}  // namespace
