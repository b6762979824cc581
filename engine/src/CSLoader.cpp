// Sections: field reading; parsed files; node kinds; the node tree; the timeline; entry points.
#include "engine/CSLoader.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>

#include "engine/AssetManager.h"
#include "engine/FileUtils.h"
#include "engine/Json.h"
#include "engine/ListView.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/ProcessState.h"
#include "engine/Sprite.h"
#include "engine/Widget.h"

namespace engine {
namespace {

// A file that includes itself, directly or not, must not recurse for ever.
constexpr int kMaxNesting = 8;

// ---- Field reading ---------------------------------------------------------------------------

// Reads typed fields of one JSON object; the first type error is kept for the caller to report.
class Fields {
public:
    // Object and error text are held by reference and must outlive this reader. Readers that share
    // one error text keep the first error among all of them.
    Fields(const picojson::object& object, std::string where, std::string& error)
        : _object(object), _where(std::move(where)), _error(error) {}

    const std::string& where() const { return _where; }
    bool has(const char* key) const { return _object.count(key) != 0; }

    // An absent key and a wrong type both give nothing, but only the wrong type records an error.
    // Callers can therefore apply whatever they get and test the error text once at the end.
    std::optional<double> number(const char* key) {
        const picojson::value* value = find(key);
        if (!value)
            return std::nullopt;
        if (!value->is<double>() || !std::isfinite(value->get<double>()))
            return fail(key, "a number");
        return value->get<double>();
    }
    std::optional<int> integer(const char* key) {
        auto value = number(key);
        if (!value)
            return std::nullopt;
        // The bound keeps the cast within the range of int. 3.0 passes as 3, while 2.5 is refused.
        if (*value != std::floor(*value) || std::abs(*value) > 1e9)
            return fail(key, "a whole number");
        return static_cast<int>(*value);
    }
    std::optional<bool> flag(const char* key) {
        const picojson::value* value = find(key);
        if (!value)
            return std::nullopt;
        if (!value->is<bool>())
            return fail(key, "true or false");
        return value->get<bool>();
    }
    std::optional<std::string> text(const char* key) {
        const picojson::value* value = find(key);
        if (!value)
            return std::nullopt;
        if (!value->is<std::string>())
            return fail(key, "a text");
        return value->get<std::string>();
    }
    std::optional<Vec2> pair(const char* key) {
        const picojson::value* value = find(key);
        if (!value)
            return std::nullopt;
        auto parsed = pairOf(*value);
        if (!parsed)
            return fail(key, "[x, y]");
        return parsed;
    }
    // A number for both axes, or [x, y].
    std::optional<Vec2> scale(const char* key) {
        const picojson::value* value = find(key);
        if (!value)
            return std::nullopt;
        // A single 0.5 becomes (0.5, 0.5).
        if (value->is<double>() && std::isfinite(value->get<double>()))
            return Vec2(static_cast<float>(value->get<double>()), static_cast<float>(value->get<double>()));
        auto parsed = pairOf(*value);
        if (!parsed)
            return fail(key, "a number or [x, y]");
        return parsed;
    }
    // "#RRGGBB" or "#RRGGBBAA".
    std::optional<Color4B> colour(const char* key) {
        auto value = text(key);
        if (!value)
            return std::nullopt;
        auto parsed = colourOf(*value);
        if (!parsed)
            return fail(key, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return parsed;
    }
    // The pointers from here and from object lead into the parsed file, so they are valid only as
    // long as it is held.
    const picojson::array* array(const char* key) { return typed<picojson::array>(key, "a list"); }
    const picojson::object* object(const char* key) { return typed<picojson::object>(key, "an object"); }

    static std::optional<Vec2> pairOf(const picojson::value& value) {
        if (!value.is<picojson::array>())
            return std::nullopt;
        const auto& items = value.get<picojson::array>();
        if (items.size() != 2 || !items[0].is<double>() || !items[1].is<double>())
            return std::nullopt;
        const double x = items[0].get<double>(), y = items[1].get<double>();
        if (!std::isfinite(x) || !std::isfinite(y))
            return std::nullopt;
        return Vec2(static_cast<float>(x), static_cast<float>(y));
    }
    static std::optional<Color4B> colourOf(const std::string& text) {
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
            return std::nullopt;
        // Alpha starts opaque and is replaced only by the long form. "#FF8000" has 7 characters,
        // so the loop reads the pairs at 1, 3 and 5 as 255, 128 and 0 and leaves alpha at 255.
        unsigned channels[4] = {0, 0, 0, 255};
        for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
            const std::string digits = text.substr(1 + i * 2, 2);
            // Both digits are checked first, because stoul would accept a sign or a leading space,
            // and throws when it finds no digit.
            if (!std::isxdigit(static_cast<unsigned char>(digits[0])) ||
                !std::isxdigit(static_cast<unsigned char>(digits[1])))
                return std::nullopt;
            channels[i] = static_cast<unsigned>(std::stoul(digits, nullptr, 16));
        }
        return Color4B{static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
                       static_cast<std::uint8_t>(channels[2]), static_cast<std::uint8_t>(channels[3])};
    }

    // Names the first key that no kind knows: a misspelt key would otherwise vanish silently.
    std::optional<std::string> unknownKey(const std::set<std::string>& known) const {
        // The object is a sorted map, so this is the first unknown key by name and not by its
        // place in the file. Further ones go unnamed until it is corrected.
        for (const auto& [key, value] : _object) {
            if (!known.count(key))
                return key;
        }
        return std::nullopt;
    }

    // Returns nullopt so that a reader of any optional type can pass it straight on. A later
    // failure leaves the first message in place.
    std::nullopt_t fail(const char* key, const char* expected) {
        if (_error.empty())
            _error = _where + ": \"" + key + "\" must be " + expected;
        return std::nullopt;
    }

private:
    template <class T>
    const T* typed(const char* key, const char* expected) {
        const picojson::value* value = find(key);
        if (!value)
            return nullptr;
        if (!value->is<T>()) {
            fail(key, expected);
            return nullptr;
        }
        return &value->get<T>();
    }
    const picojson::value* find(const char* key) const {
        auto found = _object.find(key);
        return found == _object.end() ? nullptr : &found->second;
    }

    const picojson::object& _object;
    std::string _where;
    std::string& _error;
};

// One list serves all kinds, so a key that belongs to another kind, such as "fontSize" on a
// sprite, passes without a warning. A key newly read by the code below must be added here too, or
// it is reported as ignored although it works.
const std::set<std::string>& knownNodeKeys() {
    static const std::set<std::string> keys = {
        "kind",    "name",    "tag",      "position", "anchor", "size",       "scale",     "rotationY",
        "visible", "z",       "globalZ",  "opacity",  "fill",   "children",   "keyframes", "touchEnabled",
        "swallow", "enabled", "image",    "frame",    "flipX",  "flipY",      "text",      "fontSize",
        "color",   "pressed", "disabled", "clip",     "file",   "itemsMargin"};
    return keys;
}

// Checked when the node tree is built; buildTimeline reads its keys without repeating the warning.
const std::set<std::string>& knownFileKeys() {
    static const std::set<std::string> keys = {"name",       "size",  "frameRate", "duration",
                                               "animations", "nodes", "keyframes"};
    return keys;
}

// ---- Parsed files ----------------------------------------------------------------------------

std::shared_ptr<const picojson::object> readFile(const std::string& filename) {
    const std::string text = FileUtils::getInstance()->getStringFromFile(filename);
    // An empty file and one that cannot be read look alike here and are both refused.
    if (text.empty()) {
        logError("CSLoader: cannot read %s", filename.c_str());
        return nullptr;
    }
    picojson::value root;
    const std::string error = parseJson(root, text);
    if (!error.empty() || !root.is<picojson::object>()) {
        logError("CSLoader: %s is not a scene description: %s", filename.c_str(),
                 error.empty() ? "the top level is not an object" : error.c_str());
        return nullptr;
    }
    // The parsed tree is moved, not copied, into the shared object. Callers hold their own share,
    // so it outlives a clearing of the cache.
    return std::make_shared<const picojson::object>(std::move(root.get<picojson::object>()));
}

std::shared_ptr<const ActionTimeline::Data> buildTimeline(const std::string& filename,
                                                          const picojson::object& root, std::string& error);

// A packaged file cannot change while the process runs, and every scene change builds the same
// files again: each is read and parsed once, its timeline read once. Files outside the package
// (the writable folder, a reader of the caller's own) are read at every load. A file that does not
// load is not kept, so that each load of it logs why.
class ParsedFiles {
public:
    // In a kept entry root is set; timeline stays null until it is first asked for and built
    // without error.
    struct Entry {
        std::shared_ptr<const picojson::object> root;
        std::shared_ptr<const ActionTimeline::Data> timeline;
    };

    static ParsedFiles& getInstance() {
        static ParsedFiles* instance = nullptr;
        if (!instance) {
            instance = new ParsedFiles();
            // Deleting the instance and clearing the pointer go together, so that the next
            // getInstance makes a fresh one. The pointer is static, which is why the lambda can
            // use it without a capture.
            ProcessState::onReset([] {
                delete instance;
                instance = nullptr;
            });
        }
        return *instance;
    }

    std::shared_ptr<const picojson::object> root(const std::string& filename) {
        if (Entry* entry = packaged(filename))
            return entry->root;
        return readFile(filename);
    }

    // The tree and the timeline of a scene come from the same parsed root, so asking for both
    // parses a packaged file once.
    std::shared_ptr<const ActionTimeline::Data> timeline(const std::string& filename) {
        Entry* entry = packaged(filename);
        if (entry && entry->timeline)
            return entry->timeline;
        auto root = entry ? entry->root : readFile(filename);
        if (!root)
            return nullptr;
        std::string error;
        auto data = buildTimeline(filename, *root, error);
        // A failed build stores null, so the next request builds again and logs the reason again;
        // the parsed root is kept either way. The entry pointer is still good here because
        // buildTimeline opens no other file and so cannot clear the cache.
        if (entry)
            entry->timeline = data;
        return data;
    }

private:
    // The entry of a packaged file, parsed on its first use; null for any other file.
    Entry* packaged(const std::string& filename) {
        FileUtils* files = FileUtils::getInstance();
        const std::string& assetRoot = AssetManager::getInstance().getRoot();
        // The entries belong to one FileUtils object and one asset root. When either changes, the
        // same path may lead to other contents, so everything is dropped.
        if (files != _files || assetRoot != _assetRoot) {
            _entries.clear();
            _files = files;
            _assetRoot = assetRoot;
        }
        const std::string path = files->fullPathForFilename(filename);
        // A relative full path marks a packaged file. An absolute or unresolved one gets no entry,
        // and the caller reads it directly.
        if (path.empty() || path.front() == '/')
            return nullptr;
        if (auto found = _entries.find(path); found != _entries.end())
            return &found->second;
        auto root = readFile(filename);
        if (!root)
            return nullptr;
        // The key is the resolved path, so two names for one file share an entry. Map elements
        // keep their address when the table grows, but not when it is cleared, so callers use the
        // pointer at once and do not store it.
        return &_entries.emplace(path, Entry{std::move(root), nullptr}).first->second;
    }

    FileUtils* _files = nullptr;
    std::string _assetRoot;
    std::unordered_map<std::string, Entry> _entries;
};

// ---- Node kinds ------------------------------------------------------------------------------

struct Builder {
    // One Builder serves one scene file, and its error text is shared by the readers of that
    // file's nodes. A nested file gets a Builder of its own, so its errors do not fail the file
    // around it.
    std::string filename;
    std::string error;
    int depth = 0;
};

// Declared ahead because createOfKind and buildTree call each other for nested files.
Node* buildTree(const std::string& filename, int depth);

// Makes the node and reads the fields that belong to its kind; applyCommon handles the rest
// afterwards. A wrong field type does not stop the work here: it is recorded, and buildNode turns
// it into a failure.
Node* createOfKind(const std::string& kind, Fields& fields, Builder& builder) {
    if (kind == "node")
        return Node::create();
    if (kind == "sprite") {
        Sprite* sprite = Sprite::create();
        // A frame goes before an image: when both are given, the image is not read.
        if (auto frame = fields.text("frame")) {
            sprite->setSpriteFrame(*frame);
        } else if (auto image = fields.text("image")) {
            sprite->setTexture(*image);
        }
        if (auto flip = fields.flag("flipX"))
            sprite->setFlippedX(*flip);
        if (auto flip = fields.flag("flipY"))
            sprite->setFlippedY(*flip);
        return sprite;
    }
    if (kind == "image") {
        ImageView* view = ImageView::create();
        if (auto frame = fields.text("frame")) {
            view->loadTexture(*frame, Widget::TextureResType::PLIST);
        } else if (auto image = fields.text("image")) {
            view->loadTexture(*image);
        }
        return view;
    }
    if (kind == "text") {
        Text* text = Text::create();
        if (auto value = fields.text("text"))
            text->setString(*value);
        if (auto size = fields.number("fontSize"))
            text->setFontSize(static_cast<float>(*size));
        if (auto colour = fields.colour("color"))
            text->setTextColor(*colour);
        return text;
    }
    if (kind == "button") {
        Button* button = Button::create();
        auto normal = fields.text("image");
        auto pressed = fields.text("pressed");
        auto disabled = fields.text("disabled");
        // The three pictures are set in one call, with an empty name for a state the file leaves
        // out. Without any of them the button is left as created.
        if (normal || pressed || disabled)
            button->loadTextures(normal.value_or(""), pressed.value_or(""), disabled.value_or(""));
        return button;
    }
    if (kind == "layout" || kind == "panel") {
        Layout* layout = Layout::create();
        if (auto clip = fields.flag("clip"))
            layout->setClippingEnabled(*clip);
        return layout;
    }
    if (kind == "listview") {
        ListView* list = ListView::create();
        if (auto margin = fields.number("itemsMargin"))
            list->setItemsMargin(static_cast<float>(*margin));
        return list;
    }
    if (kind == "particle") {
        auto file = fields.text("file");
        if (!file) {
            // Supplies the error for an absent key. If the key was there with a wrong type, the
            // message from text came first and stays.
            fields.fail("file", "the particle file");
            return nullptr;
        }
        ParticleSystem* particle = ParticleSystem::create(*file);
        // A particle file that gives no system is replaced by a plain one, so the rest of the
        // scene still loads and the node can be found by its name.
        return particle ? particle : ParticleSystem::create();
    }
    if (kind == "file") {
        auto file = fields.text("file");
        if (!file) {
            fields.fail("file", "the nested scene file");
            return nullptr;
        }
        // The outermost file has depth 0, so files down to depth 8 are built. A reference from
        // there would be depth 9 and becomes an empty node, which ends a circular include without
        // failing the scene.
        if (builder.depth + 1 > kMaxNesting) {
            logError("CSLoader: %s nests scene files too deeply (does a file include itself?)",
                     builder.filename.c_str());
            return Node::create();
        }
        Node* nested = buildTree(*file, builder.depth + 1);
        // buildTree has logged why the nested file failed; an empty node takes its place and the
        // outer scene carries on. On success, the fields of the outer entry are applied over the
        // nested root, so a name or size given there replaces the one from the nested file.
        return nested ? nested : Node::create();
    }
    if (builder.error.empty())
        builder.error = fields.where() + ": unknown kind \"" + kind + "\"";
    return nullptr;
}

// ---- The node tree ---------------------------------------------------------------------------

void applyCommon(Node* node, Fields& fields) {
    // A field that is absent leaves the node as its kind created it. The calls run in this fixed
    // order, whatever the order in the file.
    if (auto name = fields.text("name"))
        node->setName(*name);
    if (auto tag = fields.integer("tag"))
        node->setTag(*tag);
    if (auto position = fields.pair("position"))
        node->setPosition(*position);
    if (auto anchor = fields.pair("anchor"))
        node->setAnchorPoint(*anchor);
    if (auto size = fields.pair("size")) {
        // Pictures take their pixel size; a size in the file only overrides it where the node
        // stretches its picture, and gives a missing picture its box.
        auto* sprite = dynamic_cast<Sprite*>(node);
        if (auto* view = dynamic_cast<ImageView*>(node))
            view->ignoreContentAdaptWithSize(false);
        if (auto* button = dynamic_cast<Button*>(node))
            button->ignoreContentAdaptWithSize(false);
        if (!sprite || !sprite->getPicture().isLoaded())
            node->setContentSize(Size(size->x, size->y));
    }
    if (auto scale = fields.scale("scale"))
        node->setScale(scale->x, scale->y);
    if (auto rotation = fields.number("rotationY"))
        node->setRotationSkewY(static_cast<float>(*rotation));
    if (auto visible = fields.flag("visible"))
        node->setVisible(*visible);
    if (auto z = fields.integer("z"))
        node->setLocalZOrder(*z);
    if (auto z = fields.number("globalZ"))
        node->setGlobalZOrder(static_cast<float>(*z));
    // Out-of-range values are clamped and not reported: 300 becomes 255 and -5 becomes 0.
    if (auto opacity = fields.integer("opacity"))
        node->setOpacity(static_cast<std::uint8_t>(std::clamp(*opacity, 0, 255)));
    if (auto fill = fields.colour("fill")) {
        // A layout has a background to fill; on other nodes the key sets the colour of the node
        // itself.
        if (auto* layout = dynamic_cast<Layout*>(node)) {
            layout->setBackGroundColor(*fill);
        } else {
            node->setColor(*fill);
        }
    }
    // The keys below are known for all kinds, so on a node that is not a widget they have no
    // effect and give no warning.
    if (auto* widget = dynamic_cast<Widget*>(node)) {
        if (auto enabled = fields.flag("enabled"))
            widget->setEnabled(*enabled);
        if (auto swallow = fields.flag("swallow"))
            widget->setSwallowTouches(*swallow);
        if (auto touch = fields.flag("touchEnabled"))
            widget->setTouchEnabled(*touch);
    }
}

// Declared ahead because buildNode and addChildren call each other, one round for each level of
// the tree.
bool addChildren(Node* parent, const picojson::array& entries, const std::string& where, Builder& builder);

// Builds one node with everything below it. Null means that the file as a whole fails, with the
// reason in builder.error.
Node* buildNode(const picojson::value& entry, const std::string& where, Builder& builder) {
    if (!entry.is<picojson::object>()) {
        if (builder.error.empty())
            builder.error = where + ": a node must be an object";
        return nullptr;
    }
    const auto& object = entry.get<picojson::object>();
    auto name = object.find("name");
    // The label is the path of names down to this node and prefixes its messages. Top-level nodes
    // start from an empty path, so a title inside a panel reads "/panel/title"; an unnamed node
    // shows as "?".
    const std::string label =
        where + "/" +
        (name != object.end() && name->second.is<std::string>() ? name->second.get<std::string>() : "?");
    Fields named(object, label, builder.error);
    if (auto unknown = named.unknownKey(knownNodeKeys()))
        log(LogLevel::Warning, "CSLoader: %s: %s: unknown key \"%s\" ignored", builder.filename.c_str(),
            label.c_str(), unknown->c_str());
    // A node without a kind is a plain one. A kind of the wrong type also gets this far, but the
    // recorded error makes the node fail below.
    const std::string kind = named.text("kind").value_or("node");
    Node* node = createOfKind(kind, named, builder);
    if (!node)
        return nullptr;
    // Comes after createOfKind, so for a nested file these values override what its root was
    // given.
    applyCommon(node, named);
    if (const picojson::array* children = named.array("children")) {
        // The children of a nested file come from that file, so a second list here is an error and
        // not a merge.
        if (kind == "file") {
            named.fail("children", "absent on a nested file (its children come from that file)");
            return nullptr;
        }
        if (!addChildren(node, *children, label, builder))
            return nullptr;
    }
    // Field errors from createOfKind and applyCommon surface here: a finished node is still
    // refused once an error is recorded, and the null travels up through addChildren to buildTree.
    return builder.error.empty() ? node : nullptr;
}

bool addChildren(Node* parent, const picojson::array& entries, const std::string& where, Builder& builder) {
    for (const auto& entry : entries) {
        Node* child = buildNode(entry, where, builder);
        // The first failing child ends the loop; its later siblings are not built, since the file
        // will be refused anyway.
        if (!child)
            return false;
        // applyCommon has already stored "z" on the child, so that order is handed on when it is
        // added.
        parent->addChild(child, child->getLocalZOrder());
    }
    return true;
}

Node* buildTree(const std::string& filename, int depth) {
    // This share must be held until the end of the function. The fields and lists below point into
    // it, and loading a nested file may clear the cache that also holds it.
    auto root = ParsedFiles::getInstance().root(filename);
    if (!root)
        return nullptr;
    Builder builder{filename, {}, depth};
    Fields fields(*root, "file", builder.error);
    if (auto unknown = fields.unknownKey(knownFileKeys()))
        log(LogLevel::Warning, "CSLoader: %s: unknown key \"%s\" ignored", filename.c_str(),
            unknown->c_str());
    // The file's root is a plain node that takes only a name and a size; placing it is up to the
    // caller or to the entry that nests the file.
    Node* node = Node::create();
    if (auto name = fields.text("name"))
        node->setName(*name);
    if (auto size = fields.pair("size"))
        node->setContentSize(Size(size->x, size->y));
    if (const picojson::array* nodes = fields.array("nodes"))
        addChildren(node, *nodes, "", builder);
    // One bad node refuses the whole file, so the caller does not get a half-built tree.
    if (!builder.error.empty()) {
        logError("CSLoader: %s: %s", filename.c_str(), builder.error.c_str());
        return nullptr;
    }
    return node;
}

// ---- The timeline ----------------------------------------------------------------------------

bool readTracks(const picojson::object& keyframes, const std::vector<std::string>& path,
                const std::string& where, ActionTimeline::Data& data, std::string& error) {
    // The names a "keyframes" object may use. A new property needs an entry here and a case in
    // ActionTimeline's applyFrame.
    static const std::pair<const char*, ActionTimeline::Property> properties[] = {
        {"position", ActionTimeline::Property::Position},
        {"scale", ActionTimeline::Property::Scale},
        {"opacity", ActionTimeline::Property::Opacity},
        {"visible", ActionTimeline::Property::Visible}};
    // Each property listed makes a track of its own, and all tracks of a node carry the same path.
    for (const auto& [key, value] : keyframes) {
        const std::string& name = key;  // a structured binding cannot be captured by every compiler
        auto property = std::find_if(std::begin(properties), std::end(properties),
                                     [&name](const auto& item) { return name == item.first; });
        if (property == std::end(properties)) {
            // Unlike an unknown node key, which is only warned about, an unknown property fails
            // the timeline.
            error = where + ": keyframes of unknown property \"" + key + "\"";
            return false;
        }
        ActionTimeline::Track track{path, property->second, {}};
        const std::string bad = where + ": keyframes \"" + key + "\" must be a list of [frame, value…]";
        // The comma expression stores the message and returns false in one statement. It
        // overwrites error, so this function must be called only while error is still empty.
        if (!value.is<picojson::array>())
            return error = bad, false;
        for (const auto& item : value.get<picojson::array>()) {
            if (!item.is<picojson::array>())
                return error = bad, false;
            const auto& parts = item.get<picojson::array>();
            // A key is [frame, value] or [frame, x, y]; which form suits which property is decided
            // below.
            if (parts.size() < 2 || parts.size() > 3 || !parts[0].is<double>())
                return error = bad, false;
            const double frame = parts[0].get<double>();
            // Whole frames from 0 to ten million pass, which keeps the cast to int in range. An
            // undefined number fails the comparison with its own floor.
            if (frame < 0 || frame != std::floor(frame) || frame > 1e7)
                return error = bad, false;
            ActionTimeline::Keyframe keyframe{static_cast<int>(frame), 0, 0};
            if (track.property == ActionTimeline::Property::Visible) {
                if (parts.size() != 2 || !parts[1].is<bool>())
                    return error = bad, false;
                // Visibility is stored as 1 or 0 in x, and applyFrame shows the node when x is not
                // zero.
                keyframe.x = parts[1].get<bool>() ? 1 : 0;
            } else {
                for (size_t i = 1; i < parts.size(); ++i) {
                    if (!parts[i].is<double>() || !std::isfinite(parts[i].get<double>()))
                        return error = bad, false;
                }
                keyframe.x = static_cast<float>(parts[1].get<double>());
                // A position needs both axes, so [10, 5] is refused for it; opacity takes exactly
                // one value, and scale takes either form.
                const bool pairNeeded = track.property == ActionTimeline::Property::Position;
                if (pairNeeded && parts.size() != 3)
                    return error = bad, false;
                if (track.property == ActionTimeline::Property::Opacity && parts.size() != 2)
                    return error = bad, false;
                // A single scale value counts for both axes: [10, 2] gives x = 2 and y = 2.
                keyframe.y = parts.size() == 3 ? static_cast<float>(parts[2].get<double>()) : keyframe.x;
            }
            track.keys.push_back(keyframe);
            // The duration grows to cover the last key: a declared 30 with a key at 45 becomes 45.
            // clampFrame cuts ranges to the duration, so a key beyond it could not be reached.
            data.duration = std::max(data.duration, keyframe.frame);
        }
        // Keys may be listed in any order, but sample searches them by frame and needs them
        // sorted. The stable sort keeps file order among keys on the same frame, so the later one
        // holds from that frame on.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const auto& a, const auto& b) { return a.frame < b.frame; });
        // An empty list is accepted but makes no track, because sample reads the first key without
        // a check.
        if (!track.keys.empty())
            data.tracks.push_back(std::move(track));
    }
    return true;
}

bool collectTracks(const picojson::array& nodes, const std::vector<std::string>& parentPath,
                   ActionTimeline::Data& data, std::string& error) {
    // Walks the JSON itself and not the built nodes, so the two are tied by names alone: a path
    // must match the names that applyCommon sets on the nodes.
    for (const auto& entry : nodes) {
        if (!entry.is<picojson::object>())
            return error = "a node must be an object", false;
        const auto& object = entry.get<picojson::object>();
        std::vector<std::string> path = parentPath;
        auto name = object.find("name");
        // An unnamed node still adds an empty name, so the path keeps one name for each level.
        path.push_back(
            name != object.end() && name->second.is<std::string>() ? name->second.get<std::string>() : "");
        std::string where;
        for (const auto& part : path)
            where += "/" + part;
        if (auto keyframes = object.find("keyframes"); keyframes != object.end()) {
            if (!keyframes->second.is<picojson::object>())
                return error = where + ": \"keyframes\" must be an object", false;
            if (!readTracks(keyframes->second.get<picojson::object>(), path, where, data, error))
                return false;
        }
        // Follows the children written in this file and does not open nested scene files, so their
        // keyframes are not part of this timeline. A "children" of the wrong type is passed over
        // here and reported by buildNode.
        if (auto children = object.find("children");
            children != object.end() && children->second.is<picojson::array>()) {
            if (!collectTracks(children->second.get<picojson::array>(), path, data, error))
                return false;
        }
    }
    return true;
}

std::shared_ptr<const ActionTimeline::Data> buildTimeline(const std::string& filename,
                                                          const picojson::object& root, std::string& error) {
    // Filled here and handed out as const, since timelines made from the same file may share it.
    auto data = std::make_shared<ActionTimeline::Data>();
    Fields fields(root, "file", error);
    if (auto rate = fields.number("frameRate")) {
        if (*rate <= 0 || *rate > 1000)
            fields.fail("frameRate", "between 0 and 1000 frames a second");
        // A refused rate is stored as well, but the recorded error means the data is not returned.
        data->frameRate = static_cast<float>(*rate);
    }
    if (auto duration = fields.integer("duration")) {
        if (*duration < 0)
            fields.fail("duration", "a frame number of 0 or more");
        // This is a lower bound: animation ends and keyframes below can raise it.
        data->duration = std::max(0, *duration);
    }
    if (const picojson::object* animations = fields.object("animations")) {
        for (const auto& [name, range] : *animations) {
            // Something that is not a list becomes an empty one, which pairOf refuses, so one
            // message covers all wrong forms.
            picojson::array frames =
                range.is<picojson::array>() ? range.get<picojson::array>() : picojson::array{};
            // [30, 60, "overlay"] sets the mark and is cut to [30, 60] for the pair check. Any
            // other third item stays in the list, and its length of three makes pairOf refuse it.
            const bool overlay = frames.size() == 3 && frames[2].is<std::string>() &&
                                 frames[2].get<std::string>() == "overlay";
            if (overlay)
                frames.pop_back();
            // The pair comes back as floats. Whole numbers up to the limit of ten million are
            // exact in a float, so the casts below lose nothing.
            auto pair = Fields::pairOf(picojson::value(frames));
            if (!pair || pair->x < 0 || pair->y < pair->x || pair->x != std::floor(pair->x) ||
                pair->y != std::floor(pair->y) || pair->y > 1e7) {
                if (error.empty())
                    error = "animation \"" + name +
                            "\" must be [start frame, end frame] or [start, end, \"overlay\"]";
                break;
            }
            data->animations.push_back({name, static_cast<int>(pair->x), static_cast<int>(pair->y), overlay});
            // An animation that ends after the declared duration extends it, so that playing it is
            // not cut short.
            data->duration = std::max(data->duration, static_cast<int>(pair->y));
        }
    }
    // The empty path makes these tracks move the timeline's target itself. The test for an empty
    // error matters because readTracks overwrites the text, and the first error is the one to
    // report.
    if (const picojson::object* keyframes = fields.object("keyframes"); keyframes && error.empty())
        readTracks(*keyframes, {}, "file", *data, error);
    // Skipped after an earlier error for the same reason: collectTracks also replaces the text.
    if (const picojson::array* nodes = fields.array("nodes"); nodes && error.empty())
        collectTracks(*nodes, {}, *data, error);
    if (!error.empty()) {
        logError("CSLoader: %s: %s", filename.c_str(), error.c_str());
        return nullptr;
    }
    return data;
}

}  // namespace

// ---- Entry points ----------------------------------------------------------------------------

Node* CSLoader::createNode(const std::string& filename) {
    // The outermost file starts at depth 0. Null means it could not be read or was refused, and
    // the reason has been logged.
    return buildTree(filename, 0);
}

ActionTimeline* CSLoader::createTimeline(const std::string& filename) {
    // Each call makes a timeline object with its own range and playing state, while the keyframe
    // data is shared for a packaged file.
    auto data = ParsedFiles::getInstance().timeline(filename);
    return data ? ActionTimeline::create(std::move(data)) : nullptr;
}

}  // namespace engine
