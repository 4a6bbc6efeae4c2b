/*
 * Reads game.json into a GameSettings value. Shipped loads the file on first use, LoadFile reads
 * its text and Parse checks it field by field; the first problem is thrown as a ContentError.
 */
#include "content/GameSettings.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "content/ContentError.h"
#include "content/JsonField.h"
#include "engine/core/Resources.h"
#include "engine/platform/Platform.h"

namespace content {

GameSettings GameSettings::Parse(const std::string& text, const std::string& file) {
    const nlohmann::json doc = JsonField::ParseText(file, text);
    const JsonField root(file, doc, "");
    root.ExpectObject();
    // Checked before the fields are read, so a misspelt name is reported as unknown and not as a
    // missing field. "about" is accepted but its content is not read.
    root.AllowOnly({"about", "storeUrl", "adMobInterstitialId", "adMobBannerId", "adMobRewardId", "adTime"});
    GameSettings s;
    const JsonField url = root.Require("storeUrl");
    s.storeUrl = url.String();
    // A null reason means the address is accepted; otherwise the reason goes into the error
    // message.
    if (const char* why = engine::Platform::UrlRefusalReason(s.storeUrl))
        url.Fail(std::string("an https:// address the browser can open (") + why + ")");
    s.adMobInterstitialId = root.Require("adMobInterstitialId").String();
    s.adMobBannerId = root.Require("adMobBannerId").String();
    s.adMobRewardId = root.Require("adMobRewardId").String();
    // Whole numbers only, with 0 and 3600 both allowed.
    s.adTime = root.Require("adTime").Integer(0, 3600);
    return s;
}

GameSettings GameSettings::LoadFile(const std::filesystem::path& path, const std::string& file) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(file, "", "a readable file");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file);
}

const GameSettings& GameSettings::Shipped() {
    // If loading throws, the static stays uninitialised and the next call tries again.
    static const GameSettings settings = LoadFile(engine::Resources::AssetPath("game.json"), "game.json");
    return settings;
}

}  // namespace content
