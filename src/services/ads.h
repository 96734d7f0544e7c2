#pragma once
// The advertising hooks: a banner for the life of the game scene, an interstitial after a deal.
#include <string>

#include "platform/core/object.h"
#include "platform/core/services.h"

class Ads : public plat::Component {
 public:
  // The ad network's application key, a build setting.
  std::string ad_app_key;
  // The small status mark on the table, coloured by what the interstitial does.
  plat::Object* ShowText = nullptr;

  void set_up_ads();
  void LoadInterstitial();
  void ShowInterstitial();
  void on_pause(bool paused) override;

  void BannerAdLoadedEvent();
  void BannerAdLoadFailedEvent(const plat::AdError& error);
  void BannerAdClickedEvent();
  void BannerAdScreenPresentedEvent();
  void BannerAdScreenDismissedEvent();
  void BannerAdLeftApplicationEvent();
  void InterstitialAdReadyEvent();
  void InterstitialAdLoadFailedEvent(const plat::AdError& error);
  void InterstitialAdShowSucceededEvent();
  void InterstitialAdShowFailedEvent(const plat::AdError& error);
  void InterstitialAdClickedEvent();
  void InterstitialAdOpenedEvent();
  void InterstitialAdClosedEvent();
  void InterstitialAdReadyDemandOnlyEvent(const std::string& instance);
  void InterstitialAdLoadFailedDemandOnlyEvent(const std::string& instance, const plat::AdError& error);
  void InterstitialAdShowFailedDemandOnlyEvent(const std::string& instance, const plat::AdError& error);
  void InterstitialAdClickedDemandOnlyEvent(const std::string& instance);
  void InterstitialAdOpenedDemandOnlyEvent(const std::string& instance);
  void InterstitialAdClosedDemandOnlyEvent(const std::string& instance);

 private:
  void log(const std::string& line) const;
};
