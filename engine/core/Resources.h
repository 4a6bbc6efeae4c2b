#pragma once
// Resources: data files from the game's assets folder. Names are paths relative to that folder, with '/'
// between folders; names that could reach outside it (absolute paths, ".." parts) are refused with one logged
// error. The folder is the build's assets directory until SetAssetsDirectory is called (the app does so from
// --assets or from the folder next to its executable).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
public:
    // The whole text of the resource name: <assets>/<name>.txt, else <assets>/<name> as given (a name with its
    // own extension), else <assets>/<name>.json. A leading UTF-8 byte-order mark is dropped. Missing, unreadable
    // or refused names log one error and give nothing.
    static std::optional<std::string> LoadText(std::string_view name);

    // The full path of an asset. A refused name logs one error and gives an empty path.
    static std::filesystem::path AssetPath(std::string_view relative);

    static void SetAssetsDirectory(const std::filesystem::path& directory);
    static const std::filesystem::path& AssetsDirectory();
};

}  // namespace engine
