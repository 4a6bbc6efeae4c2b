/*
 * Plays home-made ads in the game's own UI and simulates the loading, failing and rewarding of a
 * real ad service. Load queues an entry; Update, called each frame by the HouseAdHost, counts it
 * down, draws success or failure and raises the event. Banners live on their own canvas and follow
 * their loaded and hidden flags, while at most one full-screen ad at a time is held in showing_
 * and its overlay. Listeners may call back into the provider, so state is settled and needed
 * values are copied before an event is raised.
 */
#include "engine/ads/HouseAdProvider.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/HouseAdHost.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/TallScreenPlacement.h"
#include "engine/ui/TextFormat.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiNavigator.h"

namespace engine {
namespace {
// Scrambles the seed so that neighbouring seeds start far-apart sequences. Each step can be
// undone, so exactly one 32-bit input comes out as 0.
uint32_t SplitMix(uint32_t x) {
    x += 0x9E3779B9u;
    x = (x ^ (x >> 16)) * 0x85EBCA6Bu;
    x = (x ^ (x >> 13)) * 0xC2B2AE35u;
    return x ^ (x >> 16);
}

const Color kDim{0.02f, 0.03f, 0.05f, 0.9f};
const Color kCard = Color::FromHex(0x141A24, 0.98f);

// The promotion picture: a dusk sky over the hills, made once.
std::shared_ptr<Texture> PromoArt() {
    static std::shared_ptr<Texture> art = [] {
        auto t = Texture::Gradient(4, 64, Color::FromHex(0x3B1E54), Color::FromHex(0xFF8A3D));
        t->wrapMode = TextureWrapMode::Clamp;
        return t;
    }();
    return art;
}

Anchor AnchorFor(AdPosition p) {
    switch (p) {
        case AdPosition::Top:
            return Anchor::Top;
        case AdPosition::Bottom:
            return Anchor::Bottom;
        case AdPosition::TopLeft:
            return Anchor::TopLeft;
        case AdPosition::TopRight:
            return Anchor::TopRight;
        case AdPosition::BottomLeft:
            return Anchor::BottomLeft;
        case AdPosition::BottomRight:
            return Anchor::BottomRight;
        case AdPosition::Center:
            return Anchor::Center;
    }
    return Anchor::Top;
}

// A small "AD" tag in a card's top-left corner.
void AdTag(Transform& parent) {
    const UiStyle& style = UiStyle::Default();
    Image& tag = UiFactory::CreatePanel("Tag", parent, style.accent, 6);
    tag.rectTransform()->Place(Anchor::TopLeft, {10, 10}, {40, 22});
    tag.raycastTarget = false;
    Text& t = UiFactory::CreateText("Label", tag.transform(), "AD", 15, Color::FromHex(0x141A24),
                                    TextAnchor::MiddleCenter, true);
    t.rectTransform()->Stretch();
}
}  // namespace

// The seed is read from settings_ after the move, so settings_ must be declared before random_.
HouseAdProvider::HouseAdProvider(HouseAdSettings settings)
    : settings_(std::move(settings)), random_(SplitMix(settings_.seed)) {
    // Xorshift never leaves 0: every later draw would be 0, and any failureRate above 0 would fail
    // every load.
    if (random_ == 0) random_ = 0x6D2B79F5u;
    pending_.reserve(8);
    due_.reserve(8);
    textBuffer_.reserve(64);
}

HouseAdProvider::~HouseAdProvider() {
    // Without a running engine its scene, and so the host, is gone already (this may run at program exit).
    if (!Engine::HasCurrent()) return;
    // Immediate, because the host holds a bare pointer to this provider and its Update must not
    // run once the provider is gone. The overlay, whose button callbacks also capture this, is a
    // child of the host and goes with it.
    if (SceneObject* host = host_.get()) engine::DestroyImmediate(*host);
    if (SceneObject* banners = bannerHost_.get()) engine::DestroyImmediate(*banners);
}

AdId HouseAdProvider::Create(AdKind kind, std::string_view unitId, AdSize size, AdPosition position) {
    AdId id = NewAdId();
    Ad ad;
    ad.id = id;
    ad.kind = kind;
    ad.unitId = std::string(unitId);
    ad.size = size;
    ad.position = position;
    ads_.push_back(std::move(ad));
    return id;
}

AdId HouseAdProvider::CreateBanner(std::string_view unitId, AdSize size, AdPosition position) {
    return Create(AdKind::Banner, unitId, size, position);
}
AdId HouseAdProvider::CreateInterstitial(std::string_view unitId) {
    // Size and position are fillers here: only BuildBanner reads them.
    return Create(AdKind::Interstitial, unitId, AdSize::Banner, AdPosition::Center);
}
AdId HouseAdProvider::CreateRewarded(std::string_view unitId) {
    return Create(AdKind::Rewarded, unitId, AdSize::Banner, AdPosition::Center);
}

// Searches linearly and gives nullptr for an unknown or destroyed id. The pointer goes into ads_,
// so it is good only until an ad is created or destroyed, which a listener may do during any
// Raise.
HouseAdProvider::Ad* HouseAdProvider::Find(AdId ad) {
    for (auto& a : ads_)
        if (a.id == ad) return &a;
    return nullptr;
}
const HouseAdProvider::Ad* HouseAdProvider::Find(AdId ad) const {
    return const_cast<HouseAdProvider*>(this)->Find(ad);
}

void HouseAdProvider::Load(AdId ad) {
    if (!Find(ad)) return;
    Host();  // the host moves the load on
    // Even at 0 seconds the outcome waits for a later Update, so no event comes from inside Load.
    // Calling Load again before the first finishes queues a second entry with an outcome of its
    // own.
    pending_.push_back({ad, std::max(0.0f, settings_.loadSeconds)});
}

bool HouseAdProvider::IsLoaded(AdId ad) const {
    const Ad* a = Find(ad);
    return a && a->loaded;
}

bool HouseAdProvider::NextLoadFails() {
    // xorshift32: the provider's own sequence, so the game's random numbers are not disturbed.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    // The top 24 bits divided by 2^24 give a number from 0 up to but not including 1: rate 0 never
    // fails and rate 1 always does. With rate 0.25 a load fails when those bits are below 4194304.
    return (random_ >> 8) * (1.0 / 16777216.0) < settings_.failureRate;
}

// Copies what it needs into the event before raising it, so ad may be a reference into ads_ even
// if a listener destroys that ad.
void HouseAdProvider::RaiseFor(const Ad& ad, AdEventType type, std::string_view message) {
    AdEvent e;
    e.type = type;
    e.ad = ad.id;
    e.kind = ad.kind;
    e.message = std::string(message);
    if (type == AdEventType::EarnedReward) e.reward = settings_.reward;
    Raise(e);
}

void HouseAdProvider::Show(AdId id) {
    Ad* a = Find(id);
    if (!a) return;
    if (a->kind == AdKind::Banner) {
        // Showing a banner before it has loaded only clears the flag; Update brings the strip up
        // when the load succeeds.
        a->hidden = false;
        RefreshBanner(*a);
        return;
    }
    const Ad ad = *a;
    if (!ad.loaded) {
        if (ad.kind == AdKind::Rewarded) RaiseFor(ad, AdEventType::FailedToShow, "The ad has not loaded");
        return;
    }
    if (showing_ != kNoAd) {
        if (ad.kind == AdKind::Rewarded) RaiseFor(ad, AdEventType::FailedToShow, "Another ad is on screen");
        return;
    }
    // Tested before any state changes, so an ad that has no scene to appear in stays loaded for
    // another try.
    if (!Host()) {
        if (ad.kind == AdKind::Rewarded) RaiseFor(ad, AdEventType::FailedToShow, "No scene to show the ad in");
        return;
    }
    a->loaded = false;  // a full-screen ad is used up by showing it
    // Set before OpenOverlay, because the RefreshOverlay at its end does nothing while showing_ is
    // empty and reads the kind and the time shown.
    showing_ = ad.id;
    showingKind_ = ad.kind;
    shownFor_ = 0;
    rewardPaid_ = false;
    // No countdown is negative, so -1 makes the first RefreshOverlay write its text.
    shownCountdown_ = -1;
    OpenOverlay(ad);
    RaiseFor(ad, AdEventType::Opening);
}

void HouseAdProvider::Hide(AdId id) {
    Ad* a = Find(id);
    if (!a || a->kind != AdKind::Banner) return;
    a->hidden = true;
    RefreshBanner(*a);
}

// Takes the ad off the screen without a Closed event, then forgets it and its queued loads. An
// entry already moved to due_ stays there, since Update may be walking that list; Update skips it
// when Find comes back empty.
void HouseAdProvider::DestroyAd(AdId id) {
    if (showing_ == id) {
        CloseOverlay();
        showing_ = kNoAd;
    }
    if (Ad* a = Find(id))
        if (SceneObject* b = a->banner.get()) engine::Destroy(*b);
    std::erase_if(ads_, [id](const Ad& a) { return a.id == id; });
    std::erase_if(pending_, [id](const PendingLoad& p) { return p.ad == id; });
}

bool HouseAdProvider::IsBannerVisible(AdId id) const {
    const Ad* a = Find(id);
    const SceneObject* b = a ? a->banner.get() : nullptr;
    return b && b->activeInHierarchy();
}

// A rewarded ad may be closed at any time, before the reward too, which then goes unpaid. An
// interstitial must first stay up for closeDelay: with 5 seconds, 4.9 is too early and 5.0 is
// enough.
bool HouseAdProvider::canClose() const {
    if (showing_ == kNoAd) return false;
    return showingKind_ == AdKind::Rewarded || shownFor_ >= settings_.closeDelay;
}

bool HouseAdProvider::CloseShowing() {
    if (!canClose()) return false;
    const AdId id = showing_;
    const AdKind kind = showingKind_;
    CloseOverlay();
    // Cleared before the event, so a listener to Closed can already show the next ad.
    showing_ = kNoAd;
    AdEvent e;
    e.type = AdEventType::Closed;
    e.ad = id;
    e.kind = kind;
    Raise(e);
    return true;
}

void HouseAdProvider::Update(float dt) {
    // Written this way round to catch NaN as well as negative steps, either of which would spoil
    // the timers.
    if (!(dt >= 0)) dt = 0;
    for (auto& p : pending_) p.secondsLeft -= dt;
    // The finished loads move to due_ before any event goes out, because listeners may call Load
    // or Destroy and so change pending_ in mid-walk. With 0.05 s left and steps of 0.016 s, a load
    // finishes on the fourth update.
    due_.clear();
    for (const auto& p : pending_)
        if (p.secondsLeft <= 0) due_.push_back(p);
    std::erase_if(pending_, [](const PendingLoad& p) { return p.secondsLeft <= 0; });
    for (const PendingLoad& p : due_) {
        Ad* a = Find(p.ad);
        if (!a) continue;  // destroyed while loading
        const bool fails = NextLoadFails();
        // A failed reload also clears an ad that was loaded before, and so hides its banner.
        a->loaded = !fails;
        if (a->kind == AdKind::Banner) RefreshBanner(*a);
        const Ad ad = *a;  // listeners may create ads and move this one
        if (fails)
            RaiseFor(ad, AdEventType::FailedToLoad, "No house ad to show (simulated no fill)");
        else
            RaiseFor(ad, AdEventType::Loaded);
    }
    due_.clear();

    if (showing_ == kNoAd) return;
    shownFor_ += dt;
    if (showingKind_ == AdKind::Rewarded && !rewardPaid_ && shownFor_ >= settings_.rewardSeconds) {
        // Marked as paid before the event goes out, so one showing pays at most once.
        rewardPaid_ = true;
        RefreshOverlay();
        if (const Ad* a = Find(showing_)) RaiseFor(*a, AdEventType::EarnedReward);
        // The listener may have closed or destroyed the ad, so nothing more is touched.
        return;
    }
    RefreshOverlay();
}

SceneObject* HouseAdProvider::Host() {
    if (SceneObject* h = host_.get()) return h;
    if (!Engine::HasCurrent()) return nullptr;
    Canvas& canvas = UiFactory::CreateCanvas("HouseAds", settings_.sortingOrder);
    HouseAdHost& host = canvas.gameObject().AddComponent<HouseAdHost>();
    host.provider = this;
    // Kept across scene changes, so pending loads and a running ad go on.
    DontDestroyOnLoad(canvas.gameObject());
    host_ = Ref<SceneObject>(canvas.gameObject());
    return &canvas.gameObject();
}

// Separate from the host canvas, because its scaling differs and it sorts one step lower: a
// full-screen ad covers the banners.
SceneObject* HouseAdProvider::BannerHost() {
    if (SceneObject* h = bannerHost_.get()) return h;
    if (!Engine::HasCurrent()) return nullptr;
    // Scaled as the game's own canvases are, so that a strip keeps clear of what they lay out round it.
    Canvas& canvas = UiFactory::CreateCanvas("HouseAdBanners", settings_.sortingOrder - 1);
    CanvasScaler& scaler = *canvas.GetComponent<CanvasScaler>();
    scaler.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    scaler.uprightOnTallScreens = true;
    DontDestroyOnLoad(canvas.gameObject());
    bannerHost_ = Ref<SceneObject>(canvas.gameObject());
    return &canvas.gameObject();
}

void HouseAdProvider::OpenOverlay(const Ad& ad) {
    SceneObject* host = Host();
    if (!host) return;
    CloseOverlay();
    const UiStyle& style = UiStyle::Default();
    const bool rewarded = ad.kind == AdKind::Rewarded;

    // A dark veil over the whole game: it also takes every tap.
    RectTransform& overlay = UiFactory::CreateRect("HouseAdOverlay", host->transform());
    overlay.Stretch();
    overlay.gameObject().AddComponent<Image>().color = kDim;
    overlay_ = Ref<SceneObject>(overlay.gameObject());

    Image& card = UiFactory::CreatePanel("Card", overlay.transform(), kCard, 18);
    card.rectTransform()->sizeDelta = {720, 440};
    // Upright the screen is as wide as the card: a little smaller, it keeps its edges and its AD tag on the screen.
    if (TallScreenPlacement::ScreenIsTall()) card.transform().SetLocalScale(Vector3(0.92f, 0.92f, 1.0f));
    AdTag(card.transform());
    Text& brand = UiFactory::CreateText("Brand", card.transform(), "BRONTAL RACE", 30, style.accent,
                                        TextAnchor::MiddleCenter, true);
    brand.rectTransform()->Place(Anchor::Top, {0, 22}, {600, 44});

    RawImage& art = UiFactory::CreateRawImage("Art", card.transform(), PromoArt());
    art.rectTransform()->Place(Anchor::Top, {0, 80}, {640, 180});
    Text& headline = UiFactory::CreateText("Headline", art.transform(),
                                           rewarded ? "Watch to the end for your reward" : "New tracks. New rivals.",
                                           34, Color::White(), TextAnchor::MiddleCenter, true);
    headline.rectTransform()->Stretch(24, 40, 24, 40);
    headline.resizeTextForBestFit = true;
    headline.resizeTextMinSize = 18;
    headline.resizeTextMaxSize = 38;
    headline.shadowColor = Color(0, 0, 0, 0.5f);
    Text& line = UiFactory::CreateText("Subline", art.transform(), "Play every career level on Brontal Race", 20,
                                       Color(1, 1, 1, 0.85f), TextAnchor::LowerCenter);
    line.rectTransform()->Stretch(20, 12, 20, 0);

    Text& countdown =
        UiFactory::CreateText("Countdown", card.transform(), "", 24, style.mutedText, TextAnchor::MiddleLeft);
    countdown.rectTransform()->Place(Anchor::BottomLeft, {40, 36}, {380, 40});
    countdown_ = Ref<Text>(countdown);
    progress_.reset();
    if (rewarded) {
        Image& track = UiFactory::CreatePanel("Progress", card.transform(), style.track, 6);
        track.rectTransform()->Place(Anchor::Bottom, {0, 100}, {640, 12});
        track.raycastTarget = false;
        Image& fill = UiFactory::CreatePanel("Fill", track.transform(), style.good, 6);
        fill.rectTransform()->Stretch();
        fill.type = Image::Type::Filled;
        fill.fillAmount = 0;
        fill.raycastTarget = false;
        progress_ = Ref<Image>(fill);
    }

    Button& close = UiFactory::CreateButton("Close", card.transform(), "Close");
    close.GetComponent<RectTransform>()->Place(Anchor::BottomRight, {32, 26}, {180, 58});
    close.GetComponent<Image>()->color = rewarded ? style.buttonSecondary : style.button;
    close.onClick.AddListener([this] { CloseShowing(); });
    // A rewarded ad can be closed from the start; for an interstitial RefreshOverlay turns the
    // button on once canClose allows it.
    close.gameObject().SetActive(rewarded);
    close_ = Ref<Button>(close);
    closeLabel_ = Ref<Text>(UiFactory::LabelOf(close));
    // The keys are the ad's while it is up, as the taps are: Enter reaches its close button once that is there,
    // Escape closes it as the button would.
    UiNavigator& keys = overlay.gameObject().AddComponent<UiNavigator>();
    // Escape pressed before an interstitial's closeDelay has passed does nothing, as CloseShowing
    // asks canClose itself.
    keys.onBack.AddListener([this] { CloseShowing(); });
    UiNavigator::keyOwner = Ref<UiNavigator>(keys);
    RefreshOverlay();
}

// Runs every frame while an ad is up, but rewrites the text only when the whole second changes.
// With rewardSeconds 5 and 3.2 seconds shown, 1.8 are left: the countdown rounds up to 2 and the
// bar stands at 0.64.
void HouseAdProvider::RefreshOverlay() {
    if (showing_ == kNoAd) return;
    const bool rewarded = showingKind_ == AdKind::Rewarded;
    const float limit = rewarded ? settings_.rewardSeconds : settings_.closeDelay;
    // Rounded up, so 0 appears only when the whole limit has passed, which for an interstitial is
    // the moment canClose turns true.
    const int secondsLeft = static_cast<int>(std::ceil(std::max(0.0f, limit - shownFor_)));
    // The bar moves every frame, so it comes before the early return; a limit of 0 counts as full
    // rather than dividing by zero.
    if (Image* p = progress_.get()) p->fillAmount = limit > 0 ? std::min(1.0f, shownFor_ / limit) : 1.0f;
    if (secondsLeft == shownCountdown_) return;
    shownCountdown_ = secondsLeft;
    textBuffer_.clear();
    if (rewarded) {
        if (rewardPaid_) {
            textBuffer_ = "Reward earned!";
        } else {
            textBuffer_ = "Reward in ";
            TextFormat::AppendInt(textBuffer_, secondsLeft);
            textBuffer_ += " s";
        }
        if (Text* l = closeLabel_.get()) l->SetText(rewardPaid_ ? "Collect" : "Close");
        if (Button* b = close_.get())
            if (rewardPaid_) b->GetComponent<Image>()->color = UiStyle::Default().good;
    } else if (secondsLeft > 0) {
        textBuffer_ = "Close in ";
        TextFormat::AppendInt(textBuffer_, secondsLeft);
    } else {
        textBuffer_ = "Thanks for watching!";
    }
    if (Text* t = countdown_.get()) t->SetText(textBuffer_);
    if (Button* b = close_.get()) b->gameObject().SetActive(canClose());
}

void HouseAdProvider::CloseOverlay() {
    if (SceneObject* o = overlay_.get()) {
        // Switched off at once, so the ad is gone from view before Closed is raised, whenever
        // Destroy takes effect.
        o->SetActive(false);
        engine::Destroy(*o);
    }
    overlay_.reset();
    countdown_.reset();
    progress_.reset();
    close_.reset();
    closeLabel_.reset();
}

// The strip is built the first time it should be seen and afterwards only switched on and off. If
// no engine is running, nothing is built and a later refresh tries again.
void HouseAdProvider::RefreshBanner(Ad& ad) {
    const bool visible = ad.loaded && !ad.hidden;
    if (!ad.banner && visible) BuildBanner(ad);
    if (SceneObject* b = ad.banner.get()) b->SetActive(visible);
}

void HouseAdProvider::BuildBanner(Ad& ad) {
    SceneObject* host = BannerHost();
    if (!host) return;
    const UiStyle& style = UiStyle::Default();
    const bool medium = ad.size == AdSize::MediumRectangle;
    const Vector2 size = medium ? Vector2(300, 250) : Vector2(320, 50);
    Image& strip = UiFactory::CreatePanel("Banner " + std::to_string(ad.id), host->transform(),
                                          Color::FromHex(0x1D2533, 0.97f), medium ? 14 : 8);
    strip.rectTransform()->Place(AnchorFor(ad.position), {0, 0}, size);
    if (medium) {
        AdTag(strip.transform());
        RawImage& art = UiFactory::CreateRawImage("Art", strip.transform(), PromoArt());
        art.rectTransform()->Place(Anchor::Top, {0, 42}, {270, 120});
        Text& t = UiFactory::CreateText("Headline", art.transform(), "Brontal Race", 30, Color::White(),
                                        TextAnchor::MiddleCenter, true);
        t.rectTransform()->Stretch();
        Image& play = UiFactory::CreatePanel("Play", strip.transform(), style.good, 10);
        play.rectTransform()->Place(Anchor::Bottom, {0, 16}, {200, 48});
        Text& pl = UiFactory::CreateText("Label", play.transform(), "PLAY NOW", 22, Color::White(),
                                         TextAnchor::MiddleCenter, true);
        pl.rectTransform()->Stretch();
    } else {
        Image& icon = UiFactory::CreateImage("Icon", strip.transform(), Sprite::Circle(), style.accent);
        icon.rectTransform()->Place(Anchor::Left, {8, 0}, {36, 36});
        Text& mark = UiFactory::CreateText("Mark", icon.transform(), "BR", 15, Color::FromHex(0x141A24),
                                           TextAnchor::MiddleCenter, true);
        mark.rectTransform()->Stretch();
        Text& t = UiFactory::CreateText("Headline", strip.transform(), "Brontal Race \u2014 new tracks every season",
                                        18, Color::White(), TextAnchor::MiddleLeft);
        // The icon ends at 8 + 36 = 44, so the text starts clear of it at 54; 30 on the right
        // leaves room for the Ad tag.
        t.rectTransform()->Stretch(54, 4, 30, 4);
        t.horizontalOverflow = HorizontalWrapMode::Overflow;  // one line, shrunk to fit
        t.resizeTextForBestFit = true;
        t.resizeTextMinSize = 10;
        t.resizeTextMaxSize = 18;
        Text& tag = UiFactory::CreateText("Tag", strip.transform(), "Ad", 12, style.mutedText, TextAnchor::UpperRight);
        tag.rectTransform()->Stretch(0, 0, 6, 4);
    }
    ad.banner = Ref<SceneObject>(strip.gameObject());
}

}  // namespace engine
