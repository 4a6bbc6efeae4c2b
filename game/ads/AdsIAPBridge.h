#pragma once
// AdsIAPBridge: how the rest of the game asks for ads, and how a watched video's reward comes back. Every
// operation does nothing while there is no live AdmobManager.
class AdsIAPBridge {
public:
    static constexpr int kVideoCoins = 500;

    // A double reward is waiting for a watched video.
    static inline bool isWatchVideoForCoins = false;
    // A full nitro on the starting grid is waiting for the video on screen.
    static inline bool isWatchVideoForNitro = false;

    static void ShowInterestitial();
    static void ShowRewardVideo();
    static void ShowBanner();
    static void HideBanner();
    static void ShowMediumBanner();
    static void HideMediumBanner();
    // Whether a rewarded video is loaded and would show at once.
    static bool IsRewardVideoReady();
    // A video was watched to its reward point: the coin hook pays, then a waiting double reward is granted.
    static void CallBackVideoWatched();
    // A rewarded video went away, closed or never shown: a full nitro still waiting for it is not paid, and the
    // results screen says that a double reward waits for a video watched to its end.
    static void CallBackVideoEnded();
};
