/*
 * Builds an advert, a banner, panels, a purchase sheet and an account dialog from scene nodes, and
 * reports the player's choices through the callbacks given with each request. Everything hangs
 * under one root node, made on demand and kept in front of its siblings. The Show methods compose
 * the free helpers and keep only handles, resolved again at each use as nodes may be gone. Update
 * must run each frame: it drives the pop animation and the advert's countdown, timed click and
 * timed close. State is cleared before a closing callback runs, so it can open another overlay.
 */
#include "Tovalen/Engine/Native/Desktop/SdkOverlay.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Tovalen/Engine/Scene/Button.h"
#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/Text.h"

namespace Tovalen::Engine::Native::Desktop {

namespace {

using Render::FontFamily;

// The game's palette: dusky panels, warm gold titles, pill buttons.
constexpr Color kBackdrop{0.02f, 0.02f, 0.07f, 0.88f};
constexpr Color kSheetBackdrop{0.02f, 0.02f, 0.07f, 0.62f};
constexpr Color kPanel{0.15f, 0.11f, 0.30f, 1};
constexpr Color kPanelBand{0.29f, 0.22f, 0.54f, 1};
constexpr Color kShadow{0, 0, 0, 0.45f};
constexpr Color kGold{1.0f, 0.86f, 0.42f, 1};
constexpr Color kTitle{1.0f, 0.93f, 0.75f, 1};
constexpr Color kBody{0.86f, 0.85f, 0.98f, 1};
constexpr Color kQuiet{0.66f, 0.64f, 0.82f, 1};
constexpr Color kInk{0.16f, 0.10f, 0.05f, 1};
constexpr Color kGreen{0.22f, 0.72f, 0.36f, 1};
constexpr Color kYellow{1.0f, 0.76f, 0.20f, 1};
constexpr Color kPurple{0.48f, 0.34f, 0.82f, 1};
// Tube's layer numbers index this table and wrap at its size, so 6 would give the first colour
// again.
constexpr Color kLiquids[] = {{0.94f, 0.27f, 0.38f, 1}, {0.24f, 0.56f, 0.98f, 1}, {1.0f, 0.80f, 0.24f, 1},
                              {0.28f, 0.82f, 0.46f, 1}, {0.68f, 0.42f, 0.96f, 1}, {0.20f, 0.84f, 0.86f, 1}};

constexpr float kCanvasW = kOverlayCanvas.x;
constexpr float kCanvasH = kOverlayCanvas.y;
constexpr double kPopSeconds = 0.22;

Color Darker(Color c, float f = 0.68f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// A node placed by a rectangle in its parent (units, y down from the top-left
// of the parent's frame). The frame is the parent, at most the reference
// canvas, centred in it: on a wider or taller screen the overlays keep their
// layout in the middle while their backdrops fill the screen.
Node& Box(Scene& scene, const char* name, Node& parent, Rect r) {
    // The parent's size is read once, here, so give the parent its size before adding children. In
    // a 900 by 1200 parent that fits the canvas, r at (70, 730) becomes (70 - 450, 600 - 730) =
    // (-380, -130) from the centre, with y pointing up.
    const Vec2 size = parent.Size();
    const Vec2 frame{std::min(size.x, kOverlayCanvas.x), std::min(size.y, kOverlayCanvas.y)};
    Node& node = scene.CreateNode(name, &parent);
    node.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    node.SetPivot({0, 1});
    node.SetAnchoredPosition({r.x - frame.x / 2, frame.y / 2 - r.y});
    node.SetSizeDelta({r.w, r.h});
    return node;
}

// Fills the parent by anchoring to its corners, so it follows later size changes and, unlike Box,
// is not held to the reference canvas.
Node& Stretch(Scene& scene, const char* name, Node& parent) {
    Node& node = scene.CreateNode(name, &parent);
    node.SetAnchors({0, 0}, {1, 1});
    node.SetSizeDelta({0, 0});
    return node;
}

// Decorations leave takesTaps false so that a tap reaches the button or panel behind them.
Image& Paint(Node& node, Color color, float radius = 0, bool takesTaps = false) {
    Image& image = node.AddComponent<Image>();
    image.color = color;
    image.cornerRadius = radius;
    image.raycastTarget = takesTaps;
    return image;
}

Text& Write(Node& node, std::string text, float size, Color color, FontFamily family = FontFamily::Body,
            bool bold = false) {
    Text& label = node.AddComponent<Text>();
    label.SetText(std::move(text));
    label.SetFontSize(size);
    label.SetFamily(family);
    label.SetBold(bold);
    label.color = color;
    return label;
}

// A pill button with a darker bottom edge so it reads as pressable.
Node& Pill(Scene& scene, const char* name, Node& parent, Rect r, Color face, const std::string& text,
           std::function<void()> onClick, Color ink = {1, 1, 1, 1}) {
    Node& button = Box(scene, name, parent, r);
    // The outer node is the darker edge and the one that takes taps; the face on top is 12 units
    // shorter, which leaves the edge showing below it. A pill 150 high gets a face of 138 with
    // radius 69, and a label of min(56, 60) = 56.
    Paint(button, Darker(face), r.h / 2, true);
    Node& top = Box(scene, "Face", button, {0, 0, r.w, r.h - 12});
    Paint(top, face, (r.h - 12) / 2);
    Write(Stretch(scene, "Label", top), text, std::min(56.0f, r.h * 0.4f), ink, FontFamily::Title, true);
    button.AddComponent<Button>().onClick = std::move(onClick);
    return button;
}

// A panel: soft shadow, rounded face, a light title band with a flat bottom.
// Content goes under the returned holder, which has the face's rectangle.
Node& Panel(Scene& scene, const char* name, Node& parent, Rect r, float band, const std::string& title,
            float titleSize) {
    Node& holder = Box(scene, name, parent, r);
    // The shadow is created before the face so that it lies behind it, shifted 6 right and 18
    // down.
    Paint(Box(scene, "Shadow", holder, {6, 18, r.w, r.h}), kShadow, 40);
    Node& face = Box(scene, "Face", holder, {0, 0, r.w, r.h});
    Paint(face, kPanel, 40, true);  // swallows taps that miss the buttons
    if (band > 0) {
        Paint(Box(scene, "Band", face, {0, 0, r.w, band}), kPanelBand, 40);
        // Squares off the band's lower corners by covering its bottom half. This works while band
        // / 2 is at least the corner radius of 40; a band of 150 gives 75.
        Paint(Box(scene, "BandEdge", face, {0, band / 2, r.w, band / 2}), kPanelBand);
        Write(Box(scene, "Title", face, {40, 0, r.w - 80, band}), title, titleSize, kTitle, FontFamily::Title, true);
    }
    return holder;
}

// A small glass tube holding liquid layers, bottom first. A run of one
// colour is one block, as the game's liquid reads; blocks overlap a little
// so no seam of glass shows between them.
void Tube(Scene& scene, Node& parent, Rect r, std::initializer_list<int> layers) {
    Node& glass = Box(scene, "Tube", parent, r);
    Paint(glass, {0.86f, 0.92f, 1.0f, 0.16f}, r.w / 2);
    const float inset = r.w * 0.12f;
    // Dividing by 4.4 leaves room above four layers, so a full tube still shows some glass. For a
    // 130 by 440 tube the inset is 15.6 and a layer is (440 - 31.2) / 4.4, about 92.9 high.
    const float layerH = (r.h - inset * 2) / 4.4f;
    const float w = r.w - inset * 2;
    float bottom = r.h - inset;
    bool first = true;
    for (auto it = layers.begin(); it != layers.end();) {
        // Counts equal neighbours from here on: {1, 1, 3, 3} gives two runs of 2, hence two blocks
        // instead of four.
        int run = 1;
        while (it + run != layers.end() && *(it + run) == *it) ++run;
        const Color c = kLiquids[static_cast<std::size_t>(*it) % std::size(kLiquids)];
        const float h = layerH * static_cast<float>(run);
        if (first) {  // the tube's round bottom: a rounded block squared off on top
            // The radius is at most h / 2, so the square block painted next over the upper half
            // hides both rounded top corners.
            Paint(Box(scene, "Layer", glass, {inset, bottom - h, w, h}), c, std::min(w / 2, h / 2));
            Paint(Box(scene, "Layer", glass, {inset, bottom - h, w, h / 2}), c);
            first = false;
        } else {
            // The 3 extra units reach down over the block below; bottom still moves up by h alone,
            // so the overlap does not add up from layer to layer.
            Paint(Box(scene, "Layer", glass, {inset, bottom - h, w, h + 3}), c);
        }
        bottom -= h;
        it += run;
    }
    Paint(Box(scene, "Shine", glass, {r.w * 0.2f, r.h * 0.08f, std::max(4.0f, r.w * 0.1f), r.h * 0.6f}),
          {1, 1, 1, 0.28f}, r.w * 0.05f);
}

// Our own advert: the game's title, a row of tubes, a line and its button.
void AdvertArt(Scene& scene, Node& card, float w, std::function<void()> onPlay) {
    const float tubeW = 130, gap = 60;
    // Centres the row: for w = 900 the tubes and gaps take 4 * 130 + 3 * 60 = 700, so the first
    // tube starts at 100 and the last one ends at 800.
    const float left = (w - (4 * tubeW + 3 * gap)) / 2;
    const int layers[4][4] = {{0, 1, 0, 2}, {1, 1, 3, 3}, {2, 0, 2, 4}, {3, 4, 4, 1}};
    Node& shelf = Box(scene, "Shelf", card, {0, 220, w, 470});
    for (int i = 0; i < 4; ++i)
        Tube(scene, shelf, {left + static_cast<float>(i) * (tubeW + gap), 0, tubeW, 440},
             {layers[i][0], layers[i][1], layers[i][2], layers[i][3]});
    Text& line = Write(Box(scene, "Line", card, {70, 730, w - 140, 130}), "Sort every colour. Relax and pour.", 44,
                       kBody);
    line.SetWrap(true);
    Write(Box(scene, "Stars", card, {70, 870, w - 140, 70}), "\xe2\x98\x85\xe2\x98\x85\xe2\x98\x85\xe2\x98\x85\xe2\x98\x85  4.9",
          44, kGold, FontFamily::Body, true);  // ★★★★★
    Pill(scene, "Play", card, {(w - 520) / 2, 990, 520, 150}, kYellow, "Play now", std::move(onPlay), kInk);
}

// Maps 0 to 0 and 1 to 1 but overshoots on the way: t = 0.5 gives about 1.088, which Update turns
// into a scale of about 1.012 before it settles at 1.
float EaseOutBack(float t) {
    const float c1 = 1.70158f, c3 = c1 + 1;
    const float u = t - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}

}  // namespace

// The scene has to outlive the overlay, whose destructor still resolves its root through it.
SdkOverlay::SdkOverlay(Scene& scene) : scene_(scene) {}

// The buttons' handlers capture this, so the tree must go with the overlay. Requests still open
// are dropped without their onClose or onAnswer being called.
SdkOverlay::~SdkOverlay() {
    if (Node* root = scene_.Resolve(root_)) root->Destroy();
}

Node& SdkOverlay::Root() {
    Node* root = scene_.Resolve(root_);
    // Covers both the first use and a root that was destroyed from outside: either way a new one
    // is made and its handle kept.
    if (!root) {
        root = &Stretch(scene_, "DesktopSdk", scene_.Root());
        root_ = root->Handle();
    }
    root->SetAsLastSibling();
    return *root;
}

// Call this after the node's final placement, and only for nodes with point anchors, because
// SizeDelta is taken as the real size. A 900 by 1200 card with pivot (0, 1) has its position moved
// by (450, -600) to make up for the new pivot.
void SdkOverlay::StartPop(Node& node) {
    // Pop about the centre: move the pivot there without moving the node.
    const Vec2 size = node.SizeDelta(), at = node.AnchoredPosition(), pivot = node.Pivot();
    node.SetPivot({0.5f, 0.5f});
    node.SetAnchoredPosition({at.x + (0.5f - pivot.x) * size.x, at.y + (0.5f - pivot.y) * size.y});
    // Starts small at once, so the node is not seen at full size before the first Update.
    node.SetLocalScale({0.86f, 0.86f});
    pops_.push_back({node.Handle(), 0});
}

void SdkOverlay::Update(double dt) {
    if (Node* root = scene_.Resolve(root_)) root->SetAsLastSibling();
    for (Pop& pop : pops_) {
        pop.elapsed += dt;
        if (Node* n = scene_.Resolve(pop.node)) {
            // Clamping t to 1 makes the last step land on the final scale, even after a long
            // frame. Finished pops are erased only after that step.
            const float t = static_cast<float>(std::min(1.0, pop.elapsed / kPopSeconds));
            const float s = 0.86f + 0.14f * EaseOutBack(t);
            n->SetLocalScale({s, s});
        }
    }
    std::erase_if(pops_, [this](const Pop& p) { return p.elapsed >= kPopSeconds || !scene_.IsAlive(p.node); });

    if (!ad_) return;
    ad_->elapsed += dt;
    const AdRequest& r = ad_->request;
    // Set before the countdown is refreshed and before the timed close, so a video whose closeAt
    // equals its seconds still closes as rewarded.
    if (r.kind == AdKind::Video && ad_->elapsed >= r.seconds) ad_->rewarded = true;
    RefreshCountdown();
    // The timed click fires at most once per advert, and not at all if the player has clicked
    // already. When click and close fall due in the same frame, the click goes first.
    if (r.clickAt && !ad_->clicked && ad_->elapsed >= *r.clickAt) PressAdClick();
    // The click runs game code that can end the advert, so ad_ is tested again before r, which
    // refers into it, is read.
    if (!ad_) return;
    // The timed close goes straight to CloseAd and so is not held back by the wait that
    // PressAdClose applies to an Inter advert.
    if ((r.closeAt && ad_->elapsed >= *r.closeAt) || (r.kind == AdKind::Splash && ad_->elapsed >= r.seconds))
        CloseAd();
}

// One advert at a time: while one is up the new request is refused with false and none of its
// callbacks is called.
bool SdkOverlay::ShowAd(AdRequest request) {
    if (ad_) return false;
    Node& root = Stretch(scene_, "Advert", Root());
    Paint(root, kBackdrop, 0, true);  // the game below takes no taps
    Ad ad;
    ad.root = root.Handle();

    const float cardW = 900, cardH = 1200;
    Node& card = Panel(scene_, "Card", root, {90, 330, cardW, cardH}, 170, "Tovalen Pour", 84);
    AdvertArt(scene_, card, cardW, [this] { PressAdClick(); });
    StartPop(card);

    Node& sponsor = Box(scene_, "Sponsored", root, {40, 110, 170, 70});
    Paint(sponsor, kYellow, 20);
    Write(Stretch(scene_, "Label", sponsor), "Ad", 40, kInk, FontFamily::Title, true);
    Text& countdown = Write(Box(scene_, "Countdown", root, {230, 100, 560, 90}), "", 44, kBody, FontFamily::Body, true);
    countdown.hAlign = HAlign::Left;
    ad.countdown = countdown.GetNode().Handle();

    Node& close = Pill(scene_, "Close", root, {820, 90, 220, 120}, kPurple, request.kind == AdKind::Splash ? "Skip" : "Close",
                       [this] { PressAdClose(); });
    ad.close = close.Handle();
    // Pill names its upper node "Face", and the lookup depends on that name. RefreshCountdown
    // recolours this node once the reward is earned.
    ad.closeFace = close.Find("Face")->Handle();
    // An Inter advert with a waiting time starts without its close button; RefreshCountdown brings
    // it up when the time has run out.
    close.SetActive(request.kind != AdKind::Inter || request.seconds <= 0);

    const char* kindName = request.kind == AdKind::Video ? "Rewarded video" : request.kind == AdKind::Inter ? "Advert" : "Splash advert";
    Write(Box(scene_, "Placement", root, {90, 1600, 900, 60}),
          std::string(kindName) + (request.placement.empty() ? "" : "  \xc2\xb7  " + request.placement), 34, kQuiet);

    // Moved only now because kind and placement are read above. RefreshCountdown works on ad_, so
    // it has to come after the assignment.
    ad.request = std::move(request);
    ad_ = std::move(ad);
    RefreshCountdown();
    return true;
}

void SdkOverlay::RefreshCountdown() {
    if (!ad_) return;
    const AdRequest& r = ad_->request;
    // Rounding up keeps the count at 1 until the time is really over: with 5 seconds and 4.2
    // elapsed, 0.8 shows as 1. Zero therefore means elapsed >= seconds, the same moment at which
    // PressAdClose lets an Inter advert go.
    const int left = static_cast<int>(std::ceil(std::max(0.0, r.seconds - ad_->elapsed)));
    std::string text;
    switch (r.kind) {
        case AdKind::Video: text = ad_->rewarded ? "Reward earned" : "Reward in " + std::to_string(left); break;
        case AdKind::Inter: text = left > 0 ? "Close in " + std::to_string(left) : ""; break;
        case AdKind::Splash: text = "Starts in " + std::to_string(left); break;
    }
    // The label is touched only when its text differs, about once a second rather than each frame.
    if (Node* n = scene_.Resolve(ad_->countdown))
        if (Text* t = n->GetComponent<Text>(); t && t->GetText() != text) t->SetText(text);
    if (Node* close = scene_.Resolve(ad_->close)) {
        if (r.kind == AdKind::Inter && left == 0) close->SetActive(true);
        // Only a Video advert gets rewarded set. Both images of the pill are recoloured, the face
        // and the darker edge under it.
        if (ad_->rewarded)
            if (Node* face = scene_.Resolve(ad_->closeFace))
                if (Image* img = face->GetComponent<Image>()) {
                    img->color = kGreen;
                    if (Image* edge = close->GetComponent<Image>()) edge->color = Darker(kGreen);
                }
    }
}

void SdkOverlay::PressAdClick() {
    if (!ad_) return;
    // Set before the callback so that Update does not fire the timed click as well. The click
    // itself leaves the advert open.
    ad_->clicked = true;
    if (ad_->request.onClick) ad_->request.onClick();
}

void SdkOverlay::PressAdClose() {
    if (!ad_) return;
    // Checked here too, since the hidden button does not stop a direct call. A Video advert may be
    // closed early, and then reports no reward.
    if (ad_->request.kind == AdKind::Inter && ad_->elapsed < ad_->request.seconds) return;  // no close button yet
    CloseAd();
}

// Needs an open advert; both callers check ad_ first. The state is moved to a local, so the
// request's callback outlives the reset.
void SdkOverlay::CloseAd() {
    Ad ad = std::move(*ad_);
    ad_.reset();  // before the callback: it may show the next advert
    if (Node* root = scene_.Resolve(ad.root)) root->Destroy();
    // Only a Video can end unrewarded: one of 15 seconds closed at 10 reports false, while Inter
    // and Splash adverts report true.
    const bool rewarded = ad.request.kind != AdKind::Video || ad.rewarded;
    if (ad.request.onClose) ad.request.onClose(rewarded);
}

// Replaces a banner that is already up, whose onClick is then dropped. The node is not made with
// Box, which would hold it to the canvas's width.
void SdkOverlay::ShowBanner(float height, std::function<void()> onClick) {
    HideBanner();
    // Along the bottom edge, the screen's full width, whatever the canvas's shape.
    Node& banner = scene_.CreateNode("Banner", &Root());
    banner.SetAnchors({0, 0}, {1, 0});
    banner.SetPivot({0.5f, 0});
    banner.SetAnchoredPosition({0, 0});
    banner.SetSizeDelta({0, height});
    Paint(banner, {0.11f, 0.08f, 0.24f, 0.97f}, 0, true);
    Node& edge = Box(scene_, "Edge", banner, {0, 0, kCanvasW, 4});
    // Box's placement is overwritten here: the line is stretched along the banner's top edge and,
    // with its pivot at the top, hangs 4 units down.
    edge.SetAnchors({0, 1}, {1, 1});
    edge.SetSizeDelta({0, 4});
    edge.SetAnchoredPosition({0, 0});
    Paint(edge, kPanelBand);
    const float mid = height / 2;
    Node& badge = Box(scene_, "Badge", banner, {24, mid - 30, 84, 60});
    Paint(badge, kYellow, 16);
    Write(Stretch(scene_, "Label", badge), "Ad", 32, kInk, FontFamily::Title, true);
    // Tubes and button shrink with a low banner: a height of 130 gives tubes of 100 and a button
    // of 110, and from 150 up both stay at 120.
    const float tubeH = std::min(120.0f, height - 30);
    for (int i = 0; i < 3; ++i)
        Tube(scene_, banner, {130.0f + static_cast<float>(i) * 50, mid - tubeH / 2, 38, tubeH}, {i, i + 1, i + 2, i});
    Text& name = Write(Box(scene_, "Name", banner, {300, mid - 56, 520, 60}), "Tovalen Pour", 44, kTitle,
                       FontFamily::Title, true);
    name.hAlign = HAlign::Left;
    Text& line = Write(Box(scene_, "Line", banner, {300, mid + 4, 520, 50}), "Sort every colour", 34, kBody);
    line.hAlign = HAlign::Left;
    const float buttonH = std::min(120.0f, height - 20);
    Pill(scene_, "Play", banner, {840, mid - buttonH / 2, 210, buttonH}, kGreen, "Play", std::move(onClick));
    banner_ = banner.Handle();
}

void SdkOverlay::HideBanner() {
    if (Node* n = scene_.Resolve(banner_)) n->Destroy();
    // Clearing the handle leaves no stale reference behind; hiding twice does nothing more.
    banner_ = {};
}

bool SdkOverlay::BannerShowing() const { return scene_.IsAlive(banner_); }

// The enum's values index both panels_ and kNames in ShowPanel, so their orders have to stay in
// step.
NodeHandle& SdkOverlay::PanelSlot(PanelKind kind) { return panels_[static_cast<int>(kind)]; }

// Each kind has one slot: showing a kind again replaces its own panel and leaves the others up.
void SdkOverlay::ShowPanel(PanelKind kind, Rect rect, std::function<void()> onClick) {
    HidePanel(kind);
    static constexpr const char* kNames[] = {"Native", "Float", "Box"};
    Node& panel = Box(scene_, kNames[static_cast<int>(kind)], Root(), rect);
    // Where the game asked for it on its screen, whatever the canvas's shape.
    panel.SetAnchors({0, 1}, {0, 1});
    // The pivot is the top-left corner and scene y points up, so a rect.y of 300 becomes -300 from
    // the top edge.
    panel.SetAnchoredPosition({rect.x, -rect.y});
    // A quarter of the shorter side keeps small panels from turning into pills: 100 high gives a
    // radius of 25.
    const float radius = std::min(40.0f, std::min(rect.w, rect.h) / 4);
    Paint(panel, kPanel, radius, true);
    // Roomy panels: tubes on the left, title, line and a Play button on the
    // right; small ones: the badge, the title and (if it fits) the button.
    const bool roomy = rect.h >= 260 && rect.w >= 600;
    const float textLeft = roomy ? std::min(rect.w * 0.42f, 360.0f) : 110;
    Node& badge = Box(scene_, "Badge", panel, {28, 28, 72, 50});
    Paint(badge, kYellow, 14);
    Write(Stretch(scene_, "Label", badge), "Ad", 30, kInk, FontFamily::Title, true);
    if (roomy) {
        const float tubeH = std::min(rect.h - 110, 320.0f);
        for (int i = 0; i < 3; ++i)
            Tube(scene_, panel, {110 + static_cast<float>(i) * 80, (rect.h - tubeH) / 2, 60, tubeH},
                 {i + 1, i, i + 2, i + 1});
    }
    // The title follows the panel's height within limits: 100 high gives 30, 200 gives 40 and 400
    // gives 60.
    const float titleSize = std::clamp(rect.h * 0.2f, 30.0f, 60.0f);
    Text& title = Write(Box(scene_, "Title", panel, {textLeft, 24, std::max(10.0f, rect.w - textLeft - 30), titleSize * 1.5f}),
                        "Tovalen Pour", titleSize, kTitle, FontFamily::Title, true);
    title.hAlign = HAlign::Left;
    if (roomy) {
        Text& line = Write(Box(scene_, "Line", panel, {textLeft, 40 + titleSize * 1.5f, rect.w - textLeft - 30, 50}),
                           "Sort every colour", 36, kBody);
        line.hAlign = HAlign::Left;
    }
    // The whole panel is the advert: its button and the rest answer the same click.
    auto click = std::make_shared<std::function<void()>>(std::move(onClick));
    auto press = [click] {
        if (*click) (*click)();
    };
    if (rect.w >= 500 && rect.h >= 150) {
        // A panel 150 high gets a button of 110 that starts 16 units below the top and ends 24
        // above the bottom.
        const float buttonH = std::min(120.0f, rect.h - 40);
        Pill(scene_, "Play", panel, {rect.w - 250, rect.h - buttonH - 24, 220, buttonH}, kGreen, "Play", press);
    }
    panel.AddComponent<Button>().onClick = press;
    PanelSlot(kind) = panel.Handle();
    StartPop(panel);
}

void SdkOverlay::HidePanel(PanelKind kind) {
    if (Node* n = scene_.Resolve(PanelSlot(kind))) n->Destroy();
    PanelSlot(kind) = {};
}

bool SdkOverlay::PanelShowing(PanelKind kind) const { return scene_.IsAlive(panels_[static_cast<int>(kind)]); }

// Refused with false while a purchase is open, without calling onAnswer. An account dialog does
// not block it, as that is kept separately.
bool SdkOverlay::ShowStore(StoreRequest request) {
    if (store_) return false;
    Node& root = Stretch(scene_, "Store", Root());
    Paint(root, kSheetBackdrop, 0, true);
    const float top = 1040;
    Node& sheet = Panel(scene_, "Sheet", root, {0, top, kCanvasW, kCanvasH - top + 60}, 150, "Purchase", 72);
    // Risen from the bottom edge (60 units past it), whatever the screen's height.
    sheet.SetAnchors({0.5f, 0}, {0.5f, 0});
    // The pivot is still the top-left corner here, so y is the height of the sheet's top above the
    // screen's bottom edge. The 60 units below that edge hide the lower corners, rounded by 40.
    // StartPop moves the pivot, so it must come later.
    sheet.SetAnchoredPosition({-kCanvasW / 2, kCanvasH - top});
    Write(Box(scene_, "Name", sheet, {60, 180, 960, 90}), request.name, 60, {1, 1, 1, 1}, FontFamily::Title, true);
    Text& desc = Write(Box(scene_, "Description", sheet, {80, 275, 920, 110}), request.description, 40, kBody);
    desc.SetWrap(true);
    Write(Box(scene_, "Price", sheet, {60, 390, 960, 110}), request.price, 84, kGold, FontFamily::Title, true);
    Write(Box(scene_, "Note", sheet, {60, 505, 960, 60}), "Desktop store: nothing is charged", 32, kQuiet);
    Pill(scene_, "Cancel", sheet, {80, 600, 440, 140}, kPurple, "Cancel", [this] { PressStore(false); });
    Pill(scene_, "Buy", sheet, {560, 600, 440, 140}, kGreen, "Buy", [this] { PressStore(true); });
    StartPop(sheet);
    // Stored last: the texts are read from the request above, and the buttons find their answer
    // through store_ when pressed.
    store_ = Modal{root.Handle(), std::move(request.onAnswer)};
    return true;
}

void SdkOverlay::PressStore(bool buy) { Answer(store_, buy); }

bool SdkOverlay::ShowAccount(AccountRequest request) {
    if (account_) return false;
    Node& root = Stretch(scene_, "Account", Root());
    Paint(root, kSheetBackdrop, 0, true);
    const std::string title = request.signOut ? "Sign out" : "Sign in with " + request.provider;
    Node& panel = Panel(scene_, "Panel", root, {100, 600, 880, 720}, 150, title, 64);
    Node& avatar = Box(scene_, "Avatar", panel, {370, 190, 140, 140});
    // Half of the 140 side as radius makes the square a circle.
    Paint(avatar, kLiquids[1], 70);
    const std::string initial = request.name.empty() ? "?" : request.name.substr(0, 1);
    Write(Stretch(scene_, "Initial", avatar), initial, 72, {1, 1, 1, 1}, FontFamily::Title, true);
    Write(Box(scene_, "Name", panel, {40, 350, 800, 80}), request.name, 56, {1, 1, 1, 1}, FontFamily::Title, true);
    Write(Box(scene_, "Email", panel, {40, 430, 800, 60}), request.email, 36, kBody);
    Pill(scene_, "Cancel", panel, {60, 530, 360, 140}, kPurple, "Cancel", [this] { PressAccount(false); });
    Pill(scene_, "Accept", panel, {460, 530, 360, 140}, kGreen, request.signOut ? "Sign out" : "Sign in",
         [this] { PressAccount(true); });
    StartPop(panel);
    account_ = Modal{root.Handle(), std::move(request.onAnswer)};
    return true;
}

void SdkOverlay::PressAccount(bool accept) { Answer(account_, accept); }

// Shared by both dialogs. The first press takes the modal out, so a second one finds nothing and
// the callback runs once; as the slot is already empty, the callback may open the next dialog.
void SdkOverlay::Answer(std::optional<Modal>& modal, bool yes) {
    if (!modal) return;
    Modal m = std::move(*modal);
    modal.reset();
    if (Node* n = scene_.Resolve(m.root)) n->Destroy();
    if (m.onAnswer) m.onAnswer(yes);
}

}  // namespace Tovalen::Engine::Native::Desktop
