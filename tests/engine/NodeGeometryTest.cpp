/*
 * Checks where nodes land on the screen, in which order they are drawn, and what they become when
 * their resources are missing. The geometry tests set size, anchor, position, scale and rotation,
 * then compare converted points with values worked out by hand. The order test flattens a small
 * tree with buildDrawList() and compares the nodes it lists. The fixture adds nothing of its own
 * to EngineTest.
 */
#include <vector>

#include "tests/engine/TestPictures.h"
#include "tests/support/EngineTest.h"

using namespace eng;

namespace {

class NodeGeometryTest : public EngineTest {};

// The tolerance absorbs float rounding in the transforms.
void expectNear(const Vec2& actual, const Vec2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

TEST_F(NodeGeometryTest, LayerAnchoredAtItsTopMiddleZoomsWithItsTopEdgeFixed) {
    Layer* cards = Layer::create();
    cards->setContentSize(Size(400, 300));
    cards->setAnchorPoint(Vec2(0.5f, 1));
    cards->setPosition(100, 200);  // its bottom-left corner, whatever the anchor
    runScene(cards);
    expectNear(cards->convertToWorldSpace(Vec2(0, 0)), Vec2(100, 200), "unscaled corner");

    // The anchor is (200, 300) in the layer and (300, 500) in the world, and scaling keeps it
    // there. Corner (0, 0) goes to (300 - 200 * 2, 500 - 300 * 2) = (-100, -100).
    cards->setScale(2);
    expectNear(cards->convertToWorldSpace(Vec2(200, 300)), Vec2(300, 500), "top middle stays");
    expectNear(cards->convertToWorldSpace(Vec2(0, 300)), Vec2(100 - 200, 500), "top edge stays at its height");
    expectNear(cards->convertToWorldSpace(Vec2(0, 0)), Vec2(-100, -100), "bottom-left moved out");
    // A touch on the screen lands on the card point under it.
    expectNear(cards->convertToNodeSpace(Vec2(300 - 100, 500 - 60)), Vec2(150, 270), "touch into the layer");

    cards->setScale(0.5f, 1);
    // 50 to the right at half scale is 100 in the layer: 200 + 100 = 300.
    expectNear(cards->convertToNodeSpace(Vec2(300 + 50, 500)), Vec2(300, 300), "x scaled alone");
}

TEST_F(NodeGeometryTest, PictureSitsByItsAnchorAndTurnsClockwiseAboutIt) {
    Node* card = Node::create();
    card->setContentSize(Size(70, 98));
    card->setAnchorPoint(Vec2(0.5f, 0.5f));
    card->setPosition(100, 100);
    // Unlike the layer above, this node has its anchor at its position: 100 - 35 = 65 and 100 - 49
    // = 51.
    EXPECT_EQ(card->getBoundingBox(), Rect(65, 51, 70, 98));

    // A quarter turn swaps the sides of the box, so its left edge is 100 - 49 = 51. The middle of
    // the right edge, 35 beside the anchor, ends 35 below it.
    card->setRotation(90);
    const Rect turned = card->getBoundingBox();
    EXPECT_NEAR(turned.getMinX(), 51, 1e-3);
    EXPECT_NEAR(turned.size.width, 98, 1e-3);
    expectNear(card->convertToWorldSpace(Vec2(70, 49)), Vec2(100, 65), "right edge turns down");

    // Inside a scaled, moved parent the conversion still round-trips.
    Layer* table = Layer::create();
    table->setScale(1.5f);
    table->setPosition(30, -20);
    table->addChild(card);
    const Vec2 world = card->convertToWorldSpace(Vec2(10, 20));
    expectNear(card->convertToNodeSpace(world), Vec2(10, 20), "round trip");

    // A zero scale has no inverse, yet the conversion must still return a point, and one outside
    // the card.
    card->setScale(0);
    EXPECT_FALSE(Rect(0, 0, 70, 98).containsPoint(card->convertToNodeSpace(Vec2(100, 100))))
        << "a card scaled to nothing covers no point";
}

TEST_F(NodeGeometryTest, DrawingOrderFollowsZOrdersAndSkipsHiddenBranches) {
    Layer* root = Layer::create();
    Node* back = Node::create();
    Node* middle = Node::create();
    Node* front = Node::create();
    Node* hidden = Node::create();
    Node* underRoot = Node::create();
    Node* floating = Node::create();
    root->addChild(front, 2);
    root->addChild(middle, 1);
    root->addChild(back, 1);  // same z as middle, added later: drawn after it
    root->addChild(underRoot, -1);
    root->addChild(hidden);
    // This child is visible itself, so its absence from the list shows that hiding covers the
    // whole branch.
    hidden->addChild(Node::create());
    hidden->setVisible(false);
    back->addChild(floating);
    // Lifts the node out of its branch: it is drawn after front, although its parent back comes
    // before front.
    floating->setGlobalZOrder(1);
    middle->setOpacity(128);
    Node* faded = Node::create();
    faded->setOpacity(128);
    middle->addChild(faded);

    std::vector<Node*> drawn;
    unsigned fadedOpacity = 0;
    for (const DrawItem& item : buildDrawList(root)) {
        drawn.push_back(item.node);
        if (item.node == faded) fadedOpacity = item.opacity;
    }
    EXPECT_EQ(drawn, (std::vector<Node*>{underRoot, root, middle, faded, back, front, floating}));
    // Opacities multiply down the tree in whole numbers: 16384 / 255 gives 64.
    EXPECT_EQ(fadedOpacity, 128u * 128u / 255u);

    // Children in drawing order: underRoot, hidden, middle, back, front.
    middle->setLocalZOrder(1);  // the same z again: no reordering
    EXPECT_EQ(root->sortedChildren()[2], middle);
    middle->setLocalZOrder(0);
    middle->setLocalZOrder(1);  // moved away and back: now on top of its equals
    EXPECT_EQ(root->sortedChildren()[2], back);
    EXPECT_EQ(root->sortedChildren()[3], middle);
}

TEST_F(NodeGeometryTest, MissingResourcesGiveEmptyNodes) {
    addTestPicture(dataDirectory(), "card.png", 70, 98);
    EXPECT_EQ(Sprite::create("card.png")->getContentSize(), Size(70, 98));
    Sprite* missing = Sprite::create("no-such-card.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getContentSize(), Size::ZERO);
    EXPECT_EQ(missing->getTextureName(), "");
    BMFontLabel* label = BMFontLabel::create("123", "fonts/no-such.fnt");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size::ZERO);

    Label* text = Label::createWithSystemFont("Score: 10", "Arial", 28);
    // Measured with the same arguments instead of fixed numbers, as text sizes depend on the
    // system's fonts.
    const Size measured = Platform::current().measureText("Score: 10", "Arial", 28, Size::ZERO);
    EXPECT_GT(measured.width, 0);
    EXPECT_EQ(text->getContentSize(), measured);
    text->setString("");
    EXPECT_EQ(text->getContentSize(), Platform::current().measureText("", "Arial", 28, Size::ZERO));
}

}  // namespace
