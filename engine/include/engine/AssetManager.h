#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Stand-in for the platform's packaged-asset store: a read-only folder of asset files.
class AssetManager {
public:
    class Asset {
    public:
        explicit Asset(std::vector<unsigned char> bytes) : _bytes(std::move(bytes)) {}
        std::size_t getLength() const { return _bytes.size(); }
        const std::vector<unsigned char>& getBuffer() const { return _bytes; }

    private:
        std::vector<unsigned char> _bytes;
    };

    static AssetManager& getInstance();

    void setRoot(std::string root);  // folder that holds the packaged assets
    const std::string& getRoot() const { return _root; }

    // Names are relative to the root; a leading "assets/" is dropped. Null when absent.
    std::unique_ptr<Asset> open(const std::string& name) const;
    bool exists(const std::string& name) const;

private:
    std::optional<std::string> resolve(const std::string& name) const;
    std::string _root;
};

}  // namespace engine
