// The engine's node tree: every scene, layer, sprite and widget is a Node held as a NodePtr. A parent
// owns its children, kept in draw order (z, then the order they were added); callbacks that can
// outlive a node hold weak references. A node carries its geometry (position, anchor, size, scale,
// rotation, skew), its look (visibility, opacity, colour, blending, shader key, texture or text), a
// slot of named user data for markers, and its running actions, which the Director's action manager
// drives. The Director sends the lifecycle events ("enter", "enterTransitionFinish",
// "exitTransitionStart", "exit") to the node's handler, parent before children.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::engine {

class Action;
class ActionManager;
class Director;
class Node;
struct Texture;
using TexturePtr = std::shared_ptr<Texture>;
using NodePtr = std::shared_ptr<Node>;
using NodeWeak = std::weak_ptr<Node>;
using ActionPtr = std::shared_ptr<Action>;

struct Vec2 {
    double x = 0;
    double y = 0;
};

struct Size {
    double width = 0;
    double height = 0;
};

// Origin at the lower left corner, y up.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

struct Color3 {
    int r = 255;
    int g = 255;
    int b = 255;
};

enum class BlendFactor { Zero, One, SrcAlpha, OneMinusSrcAlpha, DstAlpha, OneMinusDstAlpha };

struct BlendFunc {
    BlendFactor source = BlendFactor::One;
    BlendFactor destination = BlendFactor::OneMinusSrcAlpha;
};
inline constexpr BlendFunc kNormalBlend{BlendFactor::One, BlendFactor::OneMinusSrcAlpha};
// Effect sprites add their light to what is below them.
inline constexpr BlendFunc kAdditiveBlend{BlendFactor::SrcAlpha, BlendFactor::One};
bool operator==(const BlendFunc& a, const BlendFunc& b);

// A 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 point) const;
};
Affine operator*(const Affine& outer, const Affine& inner);  // inner first, then outer
// The axis-aligned bounds of the rectangle (0, 0, size) mapped by the transform.
Rect mapBounds(const Affine& transform, Size size);

// What a node is. The plain kinds are moved by position by the screen toolkit; every widget kind
// may be placed by its parent's layout.
enum class NodeKind {
    // plain kinds
    Node,
    ColorLayer,  // a bare node with a colour
    Scene,
    Sprite,
    Armature,
    EditBox,
    ParticleSystem,
    TouchGroup,
    TextNode,        // a text label made in code
    ProgressTimer,   // a radial or bar picture of a sprite
    ClippingNode,    // shows its children through a stencil
    RenderTexture,   // an off-screen target with a sprite of its picture
    MotionStreak,    // a trail behind a moving node
    // widget kinds, as layout files name them
    Widget,
    Layout,
    Button,
    Label,
    ImageView,
    LabelAtlas,
    LoadingBar,
    ScrollView,
    ListView,
    PageView,
    CheckBox,
    Slider,
};
const char* kindName(NodeKind kind);
bool isPlainKind(NodeKind kind);
// Where a child's position is measured from. Inside a widget that holds no layout of its own
// (image, button, label, digit atlas, bar, check box, slider, bare widget) a child's (0, 0) is the
// parent's anchor point: a caption at (0, 0) of a centred button sits on the button's centre.
// Inside layouts (panels, a scroll view's inner container, pages) and plain nodes it is the
// parent's lower left corner.
bool placesChildrenFromAnchor(NodeKind kind);

// The keys of the shader programs the host knows.
bool isShaderKey(std::string_view key);
inline constexpr const char* kShaderNormal = "ShaderPositionTextureColor";
inline constexpr const char* kShaderGray = "ShaderPositionTextureGray";

using NodeEventHandler = std::function<void(const std::string& event)>;

class Node : public std::enable_shared_from_this<Node> {
public:
    static NodePtr create(NodeKind kind = NodeKind::Node, std::string name = "");
    // Nodes live in shared pointers (use create, or make_shared for a kind of node of its own).
    explicit Node(NodeKind kind = NodeKind::Node);
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    NodeKind kind() const { return kind_; }
    bool isPlainNode() const { return isPlainKind(kind_); }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // ---- Tree ----
    // Adds the child at z order z, naming it when a name is given. Refused (printed, false) for a
    // child that already has a parent, a running scene, or the node itself or one of its ancestors.
    // On a running tree the child's subtree gets "enter", and "enterTransitionFinish" when no scene
    // fade runs (otherwise the fade's end brings it).
    // Containers that hold their children elsewhere (a scroll view's inner container) override it.
    virtual bool addChild(const NodePtr& child, int z = 0, const std::string& name = "");
    // On a running tree the subtree gets "exit"; then its actions stop, without their callbacks.
    void removeFromParent();
    virtual void removeAllChildren();
    // In draw order: by z, then by the order they were added (a new z counts as a new arrival).
    const std::vector<NodePtr>& children() const { return children_; }
    virtual NodePtr childByName(std::string_view name) const;  // direct children only; null when none
    Node* parent() const { return parent_; }
    int localZOrder() const { return z_; }
    void setLocalZOrder(int z);
    // True between the node's "enter" and its "exit".
    bool isRunning() const { return running_; }
    // The handler of the lifecycle events; each call is guarded (errors reach the error hook).
    void setEventHandler(NodeEventHandler handler) { eventHandler_ = std::move(handler); }

    // ---- Geometry ----
    Vec2 position() const { return position_; }
    void setPosition(double x, double y) { position_ = {x, y}; }
    void setPosition(Vec2 position) { position_ = position; }
    Vec2 anchorPoint() const { return anchor_; }
    void setAnchorPoint(double x, double y) { anchor_ = {x, y}; }
    Size contentSize() const { return size_; }
    // Widgets lay their parent out again when their size changes.
    virtual void setContentSize(double width, double height) { size_ = {width, height}; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScale(double scale) { scaleX_ = scaleY_ = scale; }
    void setScale(double x, double y) { scaleX_ = x, scaleY_ = y; }  // negative mirrors
    // Degrees, clockwise.
    double rotation() const { return rotation_; }
    void setRotation(double degrees) { rotation_ = degrees; }
    double skewX() const { return skewX_; }
    double skewY() const { return skewY_; }
    void setSkew(double xDegrees, double yDegrees) { skewX_ = xDegrees, skewY_ = yDegrees; }
    // From the node's own space (origin at its lower left corner) to its parent's. The position
    // counts from the parent's child origin (placesChildrenFromAnchor).
    Affine parentTransform() const;
    // Where this node's children measure their positions from, in its own space: its anchor point
    // for the widgets that place children from it, else (0, 0).
    Vec2 childOrigin() const;
    // The child position that stands at (x, y) from this node's lower left corner (its centre is
    // (width / 2, height / 2) whatever the kind).
    Vec2 pointFromCorner(double x, double y) const {
        const Vec2 origin = childOrigin();
        return {x - origin.x, y - origin.y};
    }
    // The child position that stands at (x, y) from this node's anchor point.
    Vec2 pointFromAnchor(double x, double y) const {
        return pointFromCorner(anchor_.x * size_.width + x, anchor_.y * size_.height + y);
    }
    // From the node's own space to the space of the root of its tree.
    Affine worldTransform() const;
    Rect boundingBox() const;  // in the parent's space
    Rect worldBounds() const;

    // ---- Look ----
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    // 0 to 255.
    double opacity() const { return opacity_; }
    void setOpacity(double opacity);
    // The opacity as drawn: the node's own times that of every ancestor, each as a fraction of 255.
    double displayedOpacity() const;
    Color3 color() const { return color_; }
    void setColor(Color3 color) { color_ = color; }
    BlendFunc blendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    // The shader program the node draws with, by the host's key (isShaderKey); "" is the default.
    // An unknown key is printed and ignored.
    const std::string& shaderKey() const { return shaderKey_; }
    void setShaderKey(std::string key);
    // The picture it draws (sprites, image widgets), or the text it shows (labels). Setting a
    // picture loads it through the texture cache, and the node holds its texture while it shows it.
    const std::string& texture() const { return texture_; }
    virtual void setTexture(std::string texture);
    const TexturePtr& heldTexture() const { return heldTexture_; }
    const std::string& text() const { return text_; }
    // The text as drawn (a password box hides it); dumps and pictures show this.
    virtual std::string shownText() const { return text_; }
    // Labels measure their new text.
    virtual void setText(std::string text) { text_ = std::move(text); }
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }

    // ---- User data: named values for markers set by screens ----
    void setUserData(const std::string& key, std::any value);
    const std::any* userData(const std::string& key) const;  // null when absent
    template <typename T>
    const T* userDataAs(const std::string& key) const {
        const std::any* value = userData(key);
        return value ? std::any_cast<T>(value) : nullptr;
    }
    void removeUserData(const std::string& key);

    // ---- Actions, through the Director's action manager ----
    ActionPtr runAction(ActionPtr action);  // the action, or null when refused
    void stopAction(const ActionPtr& action);
    void stopAllActions();
    std::size_t runningActionCount() const;
    void pauseActions();  // this node only, not its children
    void resumeActions();
    bool actionsPaused() const { return actionsPaused_; }
    // The running actions, in the order they were started (for dumps and tests).
    std::vector<ActionPtr> runningActions() const;

    // What a kind of node adds to its line in tree dumps and its label in pictures (" percent=40",
    // " movement=\"run\""), each piece with a leading blank.
    virtual std::string describeExtra() const { return ""; }

    // A copy of this node alone, of its own kind and class with its own fields (a sprite's
    // rectangle, a text node's font, an armature's movement), without children, handler, user data
    // or actions. cloneNode (widget.h) adds the copied children.
    virtual NodePtr copyAlone() const;
    // Whether a copy of the tree copies this child: false for a part the node makes itself (a
    // render target's sprite), which its copyAlone already made.
    virtual bool copiesChild(const Node& child) const {
        (void)child;
        return true;
    }

protected:
    // Called after a child joined this node (widgets mark their layout for the frame's end).
    virtual void childAdded(Node& child) { (void)child; }
    // Shows a texture already loaded (null: none); its path becomes the node's texture name.
    void showTexture(TexturePtr texture);
    // Copies what a clone keeps of a node: name, z, geometry, look, texture, text and touch flag;
    // not its children, handler, user data or actions.
    void copyNodeProperties(const Node& from);

private:
    friend class ActionManager;
    friend class Director;

    // Lifecycle, sent by the tree and by the Director.
    void sendEnter();
    void sendExit();
    void sendToTree(const std::string& event);
    void sendTransitionFinish();
    void notify(const std::string& event);
    // Stops the actions of the whole subtree, without callbacks.
    void cleanupTree();
    void sortChildren();

    struct RunningAction {
        ActionPtr action;
        std::uint64_t firstUpdate = 0;  // the frame in which it first steps
        std::uint64_t run = 0;          // which run of the action this entry is (it may be rerun)
    };

    NodeKind kind_;
    std::string name_;
    Node* parent_ = nullptr;
    std::vector<NodePtr> children_;
    int z_ = 0;
    std::uint64_t arrival_ = 0;
    bool running_ = false;
    bool transitionFinished_ = false;  // got "enterTransitionFinish" since its "enter"
    NodeEventHandler eventHandler_;

    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    double scaleX_ = 1;
    double scaleY_ = 1;
    double rotation_ = 0;
    double skewX_ = 0;
    double skewY_ = 0;

    bool visible_ = true;
    double opacity_ = 255;
    Color3 color_;
    BlendFunc blend_;
    std::string shaderKey_;
    std::string texture_;
    TexturePtr heldTexture_;
    std::string text_;
    bool touchEnabled_ = false;
    std::map<std::string, std::any, std::less<>> userData_;

    std::vector<RunningAction> actions_;
    bool actionsPaused_ = false;
    bool inActionTargets_ = false;
};

}  // namespace platform::engine
