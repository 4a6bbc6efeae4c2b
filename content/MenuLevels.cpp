/*
 * Prepares the career for the menu: it draws a small top view of each level's track and builds the
 * pages of level buttons. MenuLevels takes the level table's entries and gives those without an
 * image a picture from RoadPicture, which keeps each finished picture by track id. BuildLevelPages
 * works from menu.menuTracks, so the tracks with their pictures must be stored there first. Each
 * button carries a LoadCurrentLevel component that knows its level number and receives the click.
 */
#include "content/MenuLevels.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "content/LevelTable.h"
#include "content/TrackCentreLine.h"
#include "content/TrackDesign.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiStyle.h"
#include "game/career/LevelSelectionContentPos.h"
#include "game/career/LoadCurrentLevel.h"
#include "game/menu/MenuManager.h"

namespace content {

namespace {

using engine::Anchor;
using engine::Color;
using engine::TextAnchor;
using engine::UiFactory;
using engine::Vector2;

// Width and height of the square picture, in pixels.
constexpr int kPictureSize = 192;

// The track's road seen from above: the asphalt band with its edges, the start line marked, on grass.
std::shared_ptr<engine::Sprite> RoadPicture(const std::string& track) {
    // Levels on the same track share one sprite. The cache lives as long as the program, so a
    // track is drawn once however often the menu scene is built.
    static std::map<std::string, std::shared_ptr<engine::Sprite>> cache;
    if (auto found = cache.find(track); found != cache.end()) return found->second;
    const TrackCentreLine line = TrackCentreLine::FromDesign(TrackDesign::Load(track));
    const auto& samples = line.samples();
    // The limits start inside out, so the first sample sets all four. With no samples they stay
    // that way, the span below is raised to 1, and the picture is plain grass.
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f, widest = 0.0f;
    for (const TrackSample& s : samples) {
        minX = std::min(minX, s.position.x);
        maxX = std::max(maxX, s.position.x);
        minZ = std::min(minZ, s.position.z);
        maxZ = std::max(maxZ, s.position.z);
        widest = std::max(widest, s.width);
    }
    // The road reaches half its width beyond the centre line, so a full width plus 8 units on each
    // side keeps the edge discs off the picture's border.
    const float margin = widest + 8.0f;
    // The longer side sets one scale for both axes, which keeps the track's proportions. A track
    // 200 by 100 with a road 12 wide has a margin of 20, a span of 240 and a scale of 192 / 240 =
    // 0.8 pixels per unit.
    const float span = std::max(maxX - minX, maxZ - minZ) + 2.0f * margin;
    const float scale = kPictureSize / std::max(span, 1.0f);
    const float cx = (minX + maxX) * 0.5f, cz = (minZ + maxZ) * 0.5f;
    auto tex = std::make_shared<engine::Texture>(kPictureSize, kPictureSize);
    tex->wrapMode = engine::TextureWrapMode::Clamp;
    tex->mipmaps = false;
    const Color grass = Color::FromHex(0x3F7D3A), edge = Color::FromHex(0xF2F4F8), road = Color::FromHex(0x30343C);
    for (int y = 0; y < kPictureSize; ++y)
        for (int x = 0; x < kPictureSize; ++x) tex->SetPixel(x, y, grass);
    // Discs along the centre line: the edge colour a little wider than the road, then the road over it.
    const auto stamp = [&](const TrackSample& s, float radius, const Color& c) {
        // The middle of the track lands on pixel 96. At a scale of 0.8, a point 50 units to the
        // side of it lands on 136.
        const float px = (s.position.x - cx) * scale + kPictureSize * 0.5f;
        const float py = (s.position.z - cz) * scale + kPictureSize * 0.5f;
        // Rounded up so that the square of offsets covers the whole disc; the distance test below
        // cuts the corners. A radius of 1.5 searches 5 by 5 offsets and paints 9 pixels.
        const int r = static_cast<int>(std::ceil(radius));
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const int x = static_cast<int>(px) + dx, y = static_cast<int>(py) + dy;
                if (x < 0 || y < 0 || x >= kPictureSize || y >= kPictureSize) continue;
                if (static_cast<float>(dx * dx + dy * dy) <= radius * radius) tex->SetPixel(x, y, c);
            }
    };
    // All edge discs go down before the first road disc. Done sample by sample, each new edge disc
    // would paint over the road just drawn. The minimum radii keep a narrow road visible on a long
    // track, where the scale is small.
    for (const TrackSample& s : samples) stamp(s, std::max(1.5f, s.width * 0.5f * scale + 1.0f), edge);
    for (const TrackSample& s : samples) stamp(s, std::max(1.0f, s.width * 0.5f * scale), road);
    // The start mark has 0.4 of the road's width as its radius against 0.5 for the asphalt, so a
    // rim of road stays visible round it unless the minimum of 2 pixels takes over.
    if (!samples.empty())
        stamp(samples.front(), std::max(2.0f, samples.front().width * 0.4f * scale), Color::FromHex(0xFFB020));
    // Comes after the last SetPixel, so the sprite is made from the finished picture.
    tex->Apply();
    auto sprite = engine::Sprite::Create(tex);
    cache.emplace(track, sprite);
    return sprite;
}

// The switch has no default case, so a compiler that checks enum switches can point out a race
// type added later without a caption. A value outside the enum gets the empty string.
const char* RaceTypeInitial(Trelvik::RaceManager::RaceType type) {
    using RT = Trelvik::RaceManager::RaceType;
    switch (type) {
        case RT::Circuit:
            return "CIRCUIT";
        case RT::LapKnockout:
            return "KNOCKOUT";
        case RT::TimeTrial:
            return "TIME TRIAL";
        case RT::SpeedTrap:
            return "SPEED TRAP";
        case RT::Checkpoints:
            return "CHECKPOINTS";
        case RT::Elimination:
            return "ELIMINATION";
        case RT::Drift:
            return "DRIFT";
    }
    return "";
}

// A mission's caption wins over its race type: a flag level raced as a circuit shows "FLAGS", not
// "CIRCUIT".
std::string GameTypeCaption(const Trelvik::MenuTrack& t) {
    if (t.collectFlag) return "FLAGS";
    if (t.checkPointTypeGame) return "COLLECT";
    return RaceTypeInitial(t.raceType);
}

}  // namespace

// An image already set in the table entry is kept; the track is drawn only where there is none.
std::vector<Trelvik::MenuTrack> MenuLevels() {
    std::vector<Trelvik::MenuTrack> levels = LevelTable::MenuTracks();
    for (Trelvik::MenuTrack& level : levels)
        if (!level.image) level.image = RoadPicture(level.sceneName);
    return levels;
}

void BuildLevelPages(engine::Transform& card, Trelvik::MenuManager& menu) {
    const engine::UiStyle& s = engine::UiStyle::Default();
    // The page scroller keeps the career's scroll position (the pages themselves switch, one at a time).
    engine::RectTransform& content = UiFactory::CreateRect("LevelContent", card);
    content.Stretch();
    content.gameObject().AddComponent<LevelSelectionContentPos>();
    // Rounds up to whole pages: 4 levels give 1 page, 5 give 2, and none gives 0, which leaves the
    // card without pages.
    const int pages = (static_cast<int>(menu.menuTracks.size()) + 3) / 4;
    for (int page = 0; page < pages; ++page) {
        // Every page fills the same card, so they lie on top of each other and need switching
        // through menu.levelSets.
        engine::RectTransform& set = UiFactory::CreateRect("LevelSet" + std::to_string(page + 1), card);
        set.Stretch();
        engine::Text& caption =
            UiFactory::CreateText("Caption", set.transform(),
                                  "LEVELS " + std::to_string(page * 4 + 1) + "\u2013" +
                                      std::to_string(std::min(page * 4 + 4, static_cast<int>(menu.menuTracks.size()))),
                                  20, s.mutedText, TextAnchor::MiddleLeft, true);
        caption.rectTransform()->Place(Anchor::TopLeft, {24, 14}, {300, 30});
        caption.raycastTarget = false;
        engine::Text& pageNo =
            UiFactory::CreateText("Page", set.transform(), std::to_string(page + 1) + " / " + std::to_string(pages), 20,
                                  s.mutedText, TextAnchor::MiddleRight, true);
        pageNo.rectTransform()->Place(Anchor::TopRight, {24, 14}, {120, 30});
        pageNo.raycastTarget = false;
        for (int k = 0; k < 4; ++k) {
            // Level numbers start at 1 and run on across pages: the third button of the second
            // page is 1 * 4 + 2 + 1 = 7, found at index 6. The last page stops early when the
            // levels run out.
            const int number = page * 4 + k + 1;
            if (number > static_cast<int>(menu.menuTracks.size())) break;
            const Trelvik::MenuTrack& level = menu.menuTracks[static_cast<size_t>(number - 1)];
            engine::Button& button = UiFactory::CreateButton("Level" + std::to_string(number), set.transform(), "");
            // Two columns and two rows, filled from left to right. The fourth button (k = 3) has
            // column 1 and row 1, so it stands at 254, 262.
            button.GetComponent<engine::RectTransform>()->Place(
                Anchor::TopLeft,
                {24.0f + 230.0f * static_cast<float>(k % 2), 56.0f + 206.0f * static_cast<float>(k / 2)}, {222, 196});
            if (engine::Graphic* bg = button.targetGraphic.get()) bg->color = Color::FromHex(0x243044);
            engine::Image& picture =
                UiFactory::CreateImage("Picture", button.transform(), level.image, Color(1, 1, 1, 0.55f));
            // The picture, texts and padlock lie over the button and must not catch the press
            // meant for it.
            picture.raycastTarget = false;
            picture.preserveAspect = true;
            picture.rectTransform()->Stretch(8, 8, 8, 8);
            engine::Text& num =
                UiFactory::CreateText("Number", button.transform(), "", 64, s.text, TextAnchor::MiddleCenter, true);
            num.rectTransform()->Place(Anchor::Center, {0, -12}, {200, 80});
            num.shadowColor = Color(0, 0, 0, 0.6f);
            num.shadowOffset = {3, -3};
            num.raycastTarget = false;
            engine::Text& type = UiFactory::CreateText("Type", button.transform(), GameTypeCaption(level), 18, s.accent,
                                                       TextAnchor::MiddleCenter, true);
            type.rectTransform()->Place(Anchor::Bottom, {0, 12}, {210, 26});
            type.shadowColor = Color(0, 0, 0, 0.6f);
            type.raycastTarget = false;
            engine::Image& lock =
                UiFactory::CreateImage("Padlock", button.transform(), engine::Sprite::Padlock(), s.accent);
            lock.raycastTarget = false;
            lock.rectTransform()->Place(Anchor::TopRight, {10, 10}, {40, 40});
            // The number text is created empty and handed over here together with the padlock, so
            // that the component can reach both. The click is bound by the method's name, so
            // renaming LoadLevel means changing this string too.
            LoadCurrentLevel& choice = button.gameObject().AddComponent<LoadCurrentLevel>();
            choice.levelNum = number;
            choice.levelNumTxt = num;
            choice.lockImg = lock;
            button.onClick.AddCall(choice, "LoadLevel");
        }
        // Pages are added in order, so entry p holds levels 4p + 1 to 4p + 4.
        menu.levelSets.push_back(set.gameObject());
    }
}

}  // namespace content
