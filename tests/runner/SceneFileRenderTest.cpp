#include <engine/FileUtils.h>
#include <engine/Image.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "EngineFixture.h"
#include "SceneFileRender.h"

namespace {

// What asset authors and the gallery run: sparvo-play --render FILE --out PNG [--animation NAME --frame N].
class SceneFileRenderTest : public EngineFixture {
protected:
    // The writable folder exists from the fixture's set-up on.
    void SetUp() override {
        EngineFixture::SetUp();
        picture = writableDir + "drawn.png";
    }

    int render(std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), {"--out", picture});
        std::ostringstream said;
        int status = 0;
        const auto options = RunnerOptions::fromCommandLine(arguments, said, said, status);
        EXPECT_TRUE(options) << said.str();
        out.str("");
        err.str("");
        // Without options there is nothing to run, so the parser's own status is returned.
        return options ? SceneFileRender::run(*options, out, err) : status;
    }

    // The drawn colour at a point of the 640 × 1133 design area, shown whole in the frame.
    engine::Color4B colourAt(float x, float y) const {
        const engine::Data png = engine::FileUtils::readFileSystem(picture);
        engine::RefPtr<engine::Image> image(engine::Image::create());
        EXPECT_TRUE(image->initWithImageData(png.getBytes(), png.getSize()));
        const engine::Size frame = director()->getOpenGLView()->getFrameSize();
        EXPECT_EQ(image->getWidth(), static_cast<int>(frame.width));
        EXPECT_EQ(image->getHeight(), static_cast<int>(frame.height));
        // The smaller ratio shows the whole design area and leaves equal bars on the other axis.
        // Design y counts upwards and image rows downwards, hence the subtraction below. In a 640
        // × 1136 frame the scale is 1 and `top` 1.5, so (150, 50) is read at column 150, row 1084.
        const float scale = std::min(frame.width / 640, frame.height / 1133);
        const float top = (frame.height - 1133 * scale) / 2;
        return image->getPixel(static_cast<int>((frame.width - 640 * scale) / 2 + x * scale),
                               static_cast<int>(frame.height - top - y * scale));
    }

    std::string picture;
    std::ostringstream out;
    std::ostringstream err;
};

// The demo timeline's "in" (frames 0 to 15) fades its root in and moves the item from (0, 0) to
// (150, 30); the item picture is #e0a040.
constexpr engine::Color4B kItem{0xe0, 0xa0, 0x40, 0xff};
constexpr engine::Color4B kBlack{0, 0, 0, 0xff};

TEST_F(SceneFileRenderTest, DrawsTheFileOrAFrameOfItsAnimationAsTheGamePlaysIt) {
    ASSERT_EQ(render({"--render", "demo/demo_timeline.csb", "--animation", "in", "--frame", "15"}), 0)
        << err.str();
    EXPECT_EQ(
        out.str().rfind(
            "sparvo-play: demo/demo_timeline.csb, animation in frame 15 drawn into " + picture + " (640x", 0),
        0u)
        << out.str();
    // At frame 15 the item has arrived at (150, 30), and this point lies on it. The same point is
    // black in the next two pictures, where the item is elsewhere or unseen.
    EXPECT_EQ(colourAt(150, 50), kItem);

    ASSERT_EQ(render({"--render", "demo/demo_timeline.csb", "--animation", "in"}), 0) << err.str();
    EXPECT_EQ(colourAt(150, 50), kBlack) << "at its first frame the item is still at the origin, unseen";

    ASSERT_EQ(render({"--render", "demo/demo_timeline.csb"}), 0) << err.str();
    EXPECT_EQ(colourAt(150, 50), kBlack);
    EXPECT_EQ(colourAt(20, 20), kItem) << "as loaded: the item at its authored place";

    ASSERT_EQ(render({"--render", "demo/demo_room.csb"}), 0) << err.str();
    EXPECT_EQ(colourAt(160, 320), kItem);
}

// Each fault is said once: no line of the file reader or the loader before the runner's own.
TEST_F(SceneFileRenderTest, AFileOrAnimationThatIsNotThereIsAUsageErrorSaidOnce) {
    const std::string malformed = writableDir + "malformed.csb";
    std::ofstream(malformed) << "{\"nodes\": [";
    const std::pair<std::vector<std::string>, std::string> bad[] = {
        {{"--render", "demo/none.csb"},
         "sparvo-play: there is no scene file demo/none.csb among the assets\n"},
        {{"--render", "../../etc/passwd"},
         "sparvo-play: there is no scene file ../../etc/passwd among the assets\n"},
        {{"--render", malformed}, "[E] CSLoader: " + malformed + " is not a scene description"},
        {{"--render", "demo/demo_timeline.csb", "--animation", "spin"},
         "sparvo-play: demo/demo_timeline.csb has no animation spin\n"},
        {{"--render", "demo/demo_timeline.csb", "--animation", "in", "--frame", "16"},
         "sparvo-play: the animation in has frames 0 to 15\n"},
    };
    for (const auto& [arguments, message] : bad) {
        EXPECT_EQ(render(arguments), 2) << message;
        const std::string said = err.str();
        EXPECT_EQ(said.rfind(message, 0), 0u) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_TRUE(out.str().empty());
    }
}

}  // namespace
