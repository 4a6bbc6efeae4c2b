// The menu's rules on the real menu scene: the page that opens, the arrows, going back, the currency labels, the
// purchase prompts and their refusals, the customise cart, what a restart keeps, and the keys.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "content/BodyPaints.h"
#include "content/LevelTable.h"
#include "engine/input/Key.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiNavigator.h"
#include "game/career/LoadCurrentLevel.h"
#include "game/state/GameData.h"

namespace menutest {
namespace {

using engine::KeyValueStore;

// Each test gets a new fixture object, so the engine, the in-memory store and the menu's statics
// start fresh before SetUp runs. Tests put their starting values in the store first and then call
// OpenMenu, because the menu takes them up as its scene loads. A second OpenMenu within a test
// stands for a restart: the scene is built anew while the store and the statics carry over.
class MenuRules : public MenuFixture {
protected:
    // Runs after the fixture's constructor has switched to the memory store, so the zero lands
    // there. Tests that need money overwrite it before they open the menu.
    void SetUp() override { KeyValueStore::SetInt(GameData::currencyKey, 0); }
    // A key pressed and the menu given a moment.
    void Press(engine::Key key) {
        // The 0.1 s is five frames of 0.02 s. A key that changes the page needs a full Settle()
        // after it as well.
        keys->TapKey(key);
        Settle(0.1);
    }
    // Whether the level button of that level shows its padlock (its page up or not).
    bool Padlocked(int levelNum) {
        // The argument true takes in buttons on pages that are switched off. A button without a
        // lock image counts as having no padlock.
        for (const LoadCurrentLevel* level : engine::FindObjectsOfType<LoadCurrentLevel>(true))
            if (level->levelNum == levelNum) return level->lockImg && level->lockImg->enabled();
        // ASSERT macros cannot be used in a function that returns a value, so the failure is
        // recorded here and the false below merely completes the call.
        ADD_FAILURE() << "no button for level " << levelNum;
        return false;
    }
};

TEST_F(MenuRules, CurrencyLabelsUseThousandsSeparators) {
    // The text starts with a space, and a minus sign comes after that space, before the digits:
    // -4200 gives " -4,200".
    const struct {
        int amount;
        const char* shown;
    } cases[] = {{0, " 0"}, {999, " 999"}, {12500, " 12,500"}, {1234567, " 1,234,567"}, {-4200, " -4,200"}};
    for (const auto& c : cases) EXPECT_EQ(MenuManager::CurrencyText(c.amount), c.shown);
    KeyValueStore::SetInt(GameData::currencyKey, 1234567);
    OpenMenu();
    // The list holds pointers to the menu's own references. All four pages' labels must be filled
    // on loading, since the test visits none of those pages.
    for (const auto* label :
         {&Menu().playerCurrency, &Menu().LS_Currency, &Menu().Settings_Currency, &Menu().Store_Currency})
        EXPECT_EQ(TextOf(*label), " 1,234,567");
}

TEST_F(MenuRules, TheFurthestOpenLevelIsShown) {
    KeyValueStore::SetInt(GameData::unlockedLevelsKey, 9);
    OpenMenu();
    // Page 2 holds levels 9 to 12.
    EXPECT_EQ(Menu().levelSetIndx, 2);
    // A page for every four levels of the career.
    ASSERT_EQ(Menu().levelSets.size(), (content::LevelTable::Shipped().size() + 3) / 4);
    // Exactly one page may be active. Levels count from 1 and pages from 0, four levels to a page,
    // so level 9 is on page (9 - 1) / 4 = 2.
    for (size_t i = 0; i < Menu().levelSets.size(); ++i) EXPECT_EQ(Menu().levelSets[i]->activeSelf(), i == 2) << i;
    Tap("Play");
    // trackIndex counts from 0 and CurrentLevel from 1, so the same level is 8 here and 9 below.
    EXPECT_EQ(Menu().trackIndex, 8);
    EXPECT_EQ(TextOf(Menu().trackLength), "9");
    EXPECT_EQ(MenuManager::CurrentLevel, 9);
    EXPECT_EQ(TextOf(Menu().bestTime), "--:--:--");
    // Open levels have no padlock; the tenth has.
    EXPECT_FALSE(Padlocked(9));
    EXPECT_TRUE(Padlocked(10));
    // The number in these keys counts from 0: levelss8 belongs to level 9, the last open one, and
    // levelss9 to level 10, which is still shut.
    EXPECT_EQ(KeyValueStore::GetInt("levelss0"), 30);
    EXPECT_EQ(KeyValueStore::GetInt("levelss8"), 1);
    EXPECT_EQ(KeyValueStore::GetInt("levelss9"), 0);
}

TEST_F(MenuRules, VehicleArrowsWrapAndWaitBetweenTaps) {
    OpenMenu();
    Tap("Garage");
    const int count = static_cast<int>(Menu().menuVehicles.size());
    // With just two vehicles, one step back and one step forward would both land on index 1, and
    // the wrap could not be told from a plain step.
    ASSERT_GE(count, 3);
    Tap("PreviousArrow");
    EXPECT_EQ(MenuManager::vehicleIndex, count - 1) << "back from the first shows the last";
    EXPECT_TRUE(Menu().menuVehicles.back().vehicle->gameObject().activeSelf());
    EXPECT_FALSE(Menu().menuVehicles.front().vehicle->gameObject().activeSelf());
    EXPECT_TRUE(Menu().vehiclesStats.back()->activeSelf());
    EXPECT_FALSE(Menu().vehiclesStats.front()->activeSelf());
    Tap("NextArrow");
    EXPECT_EQ(MenuManager::vehicleIndex, 0) << "forward from the last shows the first";
    EXPECT_TRUE(Menu().vehiclesStats.front()->activeSelf());
    // Two taps 0.5 s apart move once.
    Tap("NextArrow", 0.5);
    // The first tap moved from 0 to 1. This one comes 0.5 s later, inside the wait, and is
    // dropped; otherwise the index would be 2. The other taps settle for 1.2 s, which outlasts the
    // wait.
    Tap("NextArrow", 1.0);
    EXPECT_EQ(MenuManager::vehicleIndex, 1);
}

TEST_F(MenuRules, BackFromTheLevelsRestoresTheChosenVehicle) {
    // Marks the third vehicle as owned before the menu loads, so that it can be selected without a
    // purchase.
    KeyValueStore::SetInt("Brontal_2", 1);
    OpenMenu();
    Tap("Garage");
    Tap("NextArrow");
    Tap("NextArrow");
    Tap("SelectVehicle");
    ASSERT_EQ(KeyValueStore::GetInt(GameData::selectedVehicleKey), 2);
    Tap("Garage");
    // Moves the view from 2 to 1 without selecting, so the stored choice and the vehicle on show
    // now differ.
    Tap("PreviousArrow");
    ASSERT_EQ(MenuManager::vehicleIndex, 1);
    Tap("ToLevels");
    Tap("Back");
    EXPECT_EQ(Menu().state, State::VehicleSelect);
    EXPECT_EQ(MenuManager::vehicleIndex, 2) << "the vehicle last chosen, not the one last looked at";
    EXPECT_TRUE(Menu().menuVehicles[2].vehicle->gameObject().activeSelf());
    EXPECT_EQ(TextOf(Menu().DummyVehicleNameText), Menu().DummyVehicleNames[2]);
}

TEST_F(MenuRules, ALevelTooDearIsRefusedAndCostsNothing) {
    KeyValueStore::SetInt(GameData::currencyKey, 100);
    OpenMenu();
    Tap("Play");
    Tap("NextArrow");
    ASSERT_EQ(Menu().trackIndex, 1);
    ASSERT_TRUE(Shown(Menu().buyTrackButton));
    Tap("BuyTrack");
    ASSERT_TRUE(Active(Menu().promptPanel));
    EXPECT_EQ(TextOf(Menu().promptTitle), "NOT ENOUGH CURRENCY");
    EXPECT_EQ(TextOf(Menu().promptText), "You do not have enough currency to buy this track");
    // A refusal offers Accept alone, and here that just closes the prompt.
    EXPECT_FALSE(Shown(Menu().cancel));
    Tap("Accept");
    EXPECT_FALSE(Active(Menu().promptPanel));
    // The purse lives both in PlayerData and in the store, and a refusal must leave both alone.
    EXPECT_EQ(PlayerData::currency, 100);
    EXPECT_EQ(KeyValueStore::GetInt(GameData::currencyKey), 100);
    EXPECT_FALSE(Menu().menuTracks[1].unlocked);
}

TEST_F(MenuRules, AVehicleTooDearCannotBeBought) {
    // One short of the 6000 price asserted below, so the test sits right at the edge of what can
    // be paid.
    KeyValueStore::SetInt(GameData::currencyKey, 5999);
    OpenMenu();
    Tap("Garage");
    Tap("NextArrow");
    ASSERT_EQ(Menu().menuVehicles[1].price, 6000);
    Tap("BuyVehicle");
    // Unlike a level that is too dear, a vehicle brings up no refusal prompt.
    EXPECT_FALSE(Active(Menu().promptPanel));
    EXPECT_EQ(PlayerData::currency, 5999);
}

TEST_F(MenuRules, ABoughtLevelStaysOpenAfterARestart) {
    KeyValueStore::SetInt(GameData::currencyKey, 5000);
    OpenMenu();
    Tap("Play");
    Tap("NextArrow");
    Tap("BuyTrack");
    EXPECT_EQ(TextOf(Menu().promptTitle), "CONFIRM ACTION");
    EXPECT_EQ(TextOf(Menu().promptText), "Do you really want to purchase this track?");
    EXPECT_TRUE(Shown(Menu().cancel));
    Tap("Accept");
    const int price = Menu().menuTracks[1].price;
    EXPECT_EQ(PlayerData::currency, 5000 - price);
    EXPECT_TRUE(Menu().menuTracks[1].unlocked);
    // Padlocked takes the level number, so index 1 in menuTracks is level 2 here.
    EXPECT_FALSE(Padlocked(2));
    EXPECT_EQ(KeyValueStore::GetInt("levelss1"), 1);

    // The game starts again: the career count is still 1, the purchase still holds.
    OpenMenu();
    // The purchase is kept under levelss1, apart from the career count. That is why level 2 stays
    // open while level 3 stays shut.
    EXPECT_EQ(KeyValueStore::GetInt(GameData::unlockedLevelsKey), 1);
    EXPECT_TRUE(Menu().menuTracks[1].unlocked);
    EXPECT_FALSE(Menu().menuTracks[2].unlocked);
    EXPECT_EQ(PlayerData::currency, 5000 - price);
}

TEST_F(MenuRules, PaintsGoThroughTheCartAndStayOnTheVehicle) {
    KeyValueStore::SetInt(GameData::currencyKey, 2000);
    OpenMenu();
    Tap("Garage");
    Tap("CustomizeVehicle");
    ASSERT_EQ(Menu().state, State::Customize);
    EXPECT_EQ(TextOf(Menu().menuState), "CUSTOMIZE");
    EXPECT_TRUE(Menu().cart->enabled());
    // A reference to the live material, so later reads see each paint as it goes on. It belongs to
    // this load of the scene; after the next OpenMenu the material is fetched through Menu()
    // again.
    engine::Material& body = *Menu().menuVehicles[0].vehicleBody;
    // A copy, taken before any paint is tried, to compare with after each undo.
    const engine::Color factory = body.color;

    // A free paint: applied at once, nothing in the cart.
    Tap("Paint1");
    EXPECT_EQ(Menu().incartCr, 0);
    EXPECT_TRUE(Shown(Menu().apply));
    EXPECT_FALSE(Shown(Menu().buy));
    EXPECT_EQ(body.color, Menu().bodyColors[1].color);
    // Back undoes it.
    Tap("Back");
    EXPECT_EQ(body.color, factory);
    // -1 stands for no paint picked.
    EXPECT_EQ(Menu().selectedColorID, -1);

    // A paint dearer than the purse is refused; the cart empties and the paint comes off.
    Tap("CustomizeVehicle");
    Tap("Paint7");
    EXPECT_EQ(Menu().incartCr, Menu().bodyColors[7].price);
    EXPECT_TRUE(Shown(Menu().buy));
    EXPECT_EQ(TextOf(Menu().itemPrice), MenuManager::CurrencyText(Menu().bodyColors[7].price));
    Tap("BuyPaint");
    EXPECT_EQ(TextOf(Menu().promptTitle), "NOT ENOUGH CURRENCY");
    EXPECT_EQ(TextOf(Menu().promptText), "You do not have enough currency to make this purchase");
    Tap("Accept");
    EXPECT_EQ(PlayerData::currency, 2000);
    // The refusal leaves the menu on the customise page, so the next paint can be tapped straight
    // away.
    EXPECT_EQ(Menu().incartCr, 0);
    EXPECT_EQ(body.color, factory);

    // One it can pay for: paid once, kept on the vehicle and remembered for it.
    Tap("Paint3");
    const int price = Menu().bodyColors[3].price;
    Tap("BuyPaint");
    EXPECT_EQ(TextOf(Menu().promptText), "Do you really want to make this purchase?");
    Tap("Accept");
    EXPECT_EQ(PlayerData::currency, 2000 - price);
    EXPECT_EQ(Menu().state, State::VehicleSelect);
    EXPECT_EQ(body.color, Menu().bodyColors[3].color);
    EXPECT_EQ(MenuManager::StoredBodyColor("Brontal_0"), 3);
    OpenMenu();
    EXPECT_EQ(Menu().menuVehicles[0].vehicleBody->color, Menu().bodyColors[3].color);
    // The race car is painted so too.
    const auto& templates = content::RaceScene::VehicleTemplates();
    // The race cars are separate objects from the menu's models, so the stored paint has to be put
    // on these templates too.
    content::PaintChosen(templates);
    const engine::Transform* racer = templates.players[0]->transform().Find("Body");
    ASSERT_NE(racer, nullptr);
    EXPECT_EQ(racer->gameObject().GetComponent<engine::MeshRenderer>()->sharedMaterials[0]->color,
              Menu().bodyColors[3].color);
}

TEST_F(MenuRules, KeysMoveTheFocusPressAndGoBack) {
    OpenMenu();
    // This local hides the fixture's scripted input of the same name. Press is a member of the
    // class and still uses the fixture's.
    engine::UiNavigator* keys = engine::UiNavigator::current();
    ASSERT_NE(keys, nullptr);
    Press(engine::Key::DownArrow);
    ASSERT_NE(keys->focused(), nullptr);
    EXPECT_EQ(keys->focused()->gameObject().name(), "Play");
    Press(engine::Key::DownArrow);
    EXPECT_EQ(keys->focused()->gameObject().name(), "Garage");
    const engine::Transform* frame = keys->focused()->transform().Find("FocusFrame");
    EXPECT_TRUE(frame && frame->gameObject().activeInHierarchy()) << "the focus is seen";
    Press(engine::Key::Return);
    Settle();
    EXPECT_EQ(Menu().state, State::VehicleSelect);
    Press(engine::Key::Escape);
    Settle();
    EXPECT_EQ(Menu().state, State::Main);

    // Escape on the main menu asks first; the prompt takes the keys while it is up.
    Press(engine::Key::Escape);
    ASSERT_TRUE(Active(Menu().quitPanel));
    Press(engine::Key::LeftArrow);
    for (const engine::Selectable* b : keys->Candidates())
        EXPECT_TRUE(b->transform().IsChildOf(Menu().quitPanel->transform()));
    Press(engine::Key::Escape);
    EXPECT_FALSE(Active(Menu().quitPanel));
    EXPECT_FALSE(engine.quitRequested());
    Press(engine::Key::Escape);
    // Tapped through the finger directly, without the settling that the Tap helper adds after a
    // tap.
    finger.Tap("QuitYes");
    EXPECT_TRUE(engine.quitRequested());
}

// The settings page's choices are in reach of the keys (and the pad), not just its buttons.
TEST_F(MenuRules, KeysReachTheSettingsChoices) {
    OpenMenu();
    Tap("Settings");
    Settle();
    engine::UiNavigator* keys = engine::UiNavigator::current();
    ASSERT_NE(keys, nullptr);
    // Gives an empty name while nothing has the focus, so the loop below can compare and log it
    // without a null check.
    const auto focused = [&] { return keys->focused() ? keys->focused()->gameObject().name() : std::string(); };
    std::string path;
    // Twelve presses at most, so an unreachable toggle ends in a failure that lists the path taken
    // instead of an endless loop.
    for (int i = 0; i < 12 && focused() != "TouchSteer"; ++i) {
        Press(engine::Key::DownArrow);
        path += " " + focused();
    }
    ASSERT_EQ(focused(), "TouchSteer") << "down the page:" << path;
    Press(engine::Key::RightArrow);
    ASSERT_EQ(focused(), "TiltSteer");
    Press(engine::Key::Return);
    EXPECT_EQ(KeyValueStore::GetString(GameData::mobileControlTypeKey), "Tilt");
    EXPECT_TRUE(Menu().mobileTiltSteer->isOn());
    EXPECT_EQ(Menu().state, State::Settings);
}

TEST_F(MenuRules, MoreGamesOpensTheStorePageWithAClick) {
    OpenMenu();
    // Counted beforehand, so the test checks the one click this tap adds, whatever was played
    // earlier.
    const int clicks = audio->CountPlays("click");
    Tap("MoreGames");
    EXPECT_EQ(audio->CountPlays("click"), clicks + 1);
    // The fixture switches launching off, so the address is checked through what the platform last
    // accepted.
    EXPECT_EQ(engine::Platform::LastAcceptedUrl(), Menu().moreGamesUrl);
    // Two empty addresses would also pass the comparison above.
    EXPECT_FALSE(Menu().moreGamesUrl.empty());
}

}  // namespace
// MenuRules can still be named here because the names of an unnamed namespace stay visible in the
// rest of the source file.
TEST_F(MenuRules, EveryButtonClicksOnceOverTheMenuMusic) {
    OpenMenu();
    EXPECT_EQ(audio->CountPlays("music_menu"), 1);
    EXPECT_EQ(audio->CountPlays("click"), 0);
    Tap("Play");
    EXPECT_EQ(audio->CountPlays("click"), 1);
    Tap("Back");
    // The counts add up over the test: one click for Play and one for Back.
    EXPECT_EQ(audio->CountPlays("click"), 2);
    Settle(20.0);  // longer than the piece: it loops rather than starting again
    EXPECT_EQ(audio->CountPlays("music_menu"), 1);
}

}  // namespace menutest
