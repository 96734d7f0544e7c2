// The advertising hooks: a banner for the life of the game scene, an interstitial after a deal.
#include "services/ads.h"

#include "platform/core/app.h"
#include "platform/core/ui.h"

namespace {
// Starts with a space so that callers can append it straight to a message, as in "ads: banner load
// failed code=2 description=x".
std::string describe(const plat::AdError& e) {
  return " code=" + std::to_string(e.code) + " description=" + e.description;
}
}  // namespace

void Ads::log(const std::string& line) const { app().log().write(line); }

// Configures and starts the network, asks for the banner, registers the callbacks and requests the
// first interstitial. ad_app_key must be filled in before this runs, since init() receives it
// here.
void Ads::set_up_ads() {
  plat::AdNetwork& ads = *app().services().ads;
  ads.set_meta_data("network_cache_flag", "IMAGE");
  ads.set_client_side_callbacks(true);
  log("ads: advertising id " + ads.advertising_id());
  log("ads: integration check not run");
  log("ads: network version " + ads.version());
  // Each handler forwards to the member function for its event. They capture this, so the
  // component must stay alive for as long as the handlers are registered.
  plat::AdHandlers h;
  h.banner_loaded = [this] { BannerAdLoadedEvent(); };
  h.banner_load_failed = [this](const plat::AdError& e) { BannerAdLoadFailedEvent(e); };
  h.banner_clicked = [this] { BannerAdClickedEvent(); };
  h.banner_screen_presented = [this] { BannerAdScreenPresentedEvent(); };
  h.banner_screen_dismissed = [this] { BannerAdScreenDismissedEvent(); };
  h.banner_left_application = [this] { BannerAdLeftApplicationEvent(); };
  log("ads: initialising");
  ads.init(ad_app_key);
  ads.load_banner(plat::BannerPosition::top);
  h.interstitial_ready = [this] { InterstitialAdReadyEvent(); };
  h.interstitial_load_failed = [this](const plat::AdError& e) { InterstitialAdLoadFailedEvent(e); };
  h.interstitial_show_succeeded = [this] { InterstitialAdShowSucceededEvent(); };
  h.interstitial_show_failed = [this](const plat::AdError& e) { InterstitialAdShowFailedEvent(e); };
  h.interstitial_clicked = [this] { InterstitialAdClickedEvent(); };
  h.interstitial_opened = [this] { InterstitialAdOpenedEvent(); };
  h.interstitial_closed = [this] { InterstitialAdClosedEvent(); };
  // The demand-only callbacks also carry the id of the instance concerned, which the handlers pass
  // on for the log.
  h.demand_only_ready = [this](const std::string& id) { InterstitialAdReadyDemandOnlyEvent(id); };
  h.demand_only_load_failed = [this](const std::string& id, const plat::AdError& e) {
    InterstitialAdLoadFailedDemandOnlyEvent(id, e);
  };
  h.demand_only_show_failed = [this](const std::string& id, const plat::AdError& e) {
    InterstitialAdShowFailedDemandOnlyEvent(id, e);
  };
  h.demand_only_clicked = [this](const std::string& id) { InterstitialAdClickedDemandOnlyEvent(id); };
  h.demand_only_opened = [this](const std::string& id) { InterstitialAdOpenedDemandOnlyEvent(id); };
  h.demand_only_closed = [this](const std::string& id) { InterstitialAdClosedDemandOnlyEvent(id); };
  // The app drops these handlers when the scene ends, so they never touch an ended scene's objects.
  ads.set_handlers(std::move(h));
  // Requested after set_handlers(), so that the ready or failed callback of this load finds its
  // handler.
  LoadInterstitial();
}

// Only asks for a load. The result arrives later through the ready or load-failed event, and
// ShowInterstitial() has something to show only after the former.
void Ads::LoadInterstitial() {
  log("ads: interstitial load requested");
  app().services().ads->load_interstitial();
}

// Shows an interstitial only if one is ready at this moment. Otherwise it logs that and returns,
// without waiting and without requesting a load, so a load must have completed beforehand.
void Ads::ShowInterstitial() {
  log("ads: interstitial show requested");
  plat::AdNetwork& ads = *app().services().ads;
  if (ads.interstitial_ready()) ads.show_interstitial();
  else log("ads: no interstitial ready");
}

// Forwards both directions, true on pausing and false on resuming, so the network follows the
// app's state.
void Ads::on_pause(bool paused) {
  log(std::string("ads: pause ") + (paused ? "True" : "False"));
  app().services().ads->set_paused(paused);
}

namespace {
// Accepts a null object and an object without a Text component, so the events work when the status
// mark is not set up.
void colour(plat::Object* text, plat::Color c) {
  if (text)
    if (auto* t = text->get<plat::Text>()) t->color = c;
}
}  // namespace

void Ads::BannerAdLoadedEvent() { log("ads: banner loaded"); }
// A failed banner is only logged; no new load is requested from here.
void Ads::BannerAdLoadFailedEvent(const plat::AdError& e) { log("ads: banner load failed" + describe(e)); }
void Ads::BannerAdClickedEvent() { log("ads: banner clicked"); }
void Ads::BannerAdScreenPresentedEvent() { log("ads: banner screen presented"); }
void Ads::BannerAdScreenDismissedEvent() { log("ads: banner screen dismissed"); }
void Ads::BannerAdLeftApplicationEvent() { log("ads: banner left the application"); }
// Blue means that an interstitial is loaded and waiting; the outcome of showing it turns the mark
// red.
void Ads::InterstitialAdReadyEvent() {
  log("ads: interstitial ready");
  colour(ShowText, plat::colors::blue);
}
// Leaves the mark's colour alone: if an earlier show turned it red, it stays red.
void Ads::InterstitialAdLoadFailedEvent(const plat::AdError& e) {
  log("ads: interstitial load failed" + describe(e));
}
void Ads::InterstitialAdShowSucceededEvent() {
  log("ads: interstitial shown");
  colour(ShowText, plat::colors::red);
}
// Uses the same red as a successful show, so only the log tells the two outcomes apart.
void Ads::InterstitialAdShowFailedEvent(const plat::AdError& e) {
  log("ads: interstitial show failed" + describe(e));
  colour(ShowText, plat::colors::red);
}
void Ads::InterstitialAdClickedEvent() { log("ads: interstitial clicked"); }
void Ads::InterstitialAdOpenedEvent() { log("ads: interstitial opened"); }
// Closing neither recolours the mark nor requests the next ad; that takes another call of
// LoadInterstitial().
void Ads::InterstitialAdClosedEvent() { log("ads: interstitial closed"); }
void Ads::InterstitialAdReadyDemandOnlyEvent(const std::string& id) {
  log("ads: demand-only interstitial ready " + id);
  colour(ShowText, plat::colors::blue);
}
// The id ends the message text, and the leading space from describe() separates it from the error
// code.
void Ads::InterstitialAdLoadFailedDemandOnlyEvent(const std::string& id, const plat::AdError& e) {
  log("ads: demand-only interstitial load failed " + id + describe(e));
}
void Ads::InterstitialAdShowFailedDemandOnlyEvent(const std::string& id, const plat::AdError& e) {
  log("ads: demand-only interstitial show failed " + id + describe(e));
  colour(ShowText, plat::colors::red);
}
void Ads::InterstitialAdClickedDemandOnlyEvent(const std::string& id) {
  log("ads: demand-only interstitial clicked " + id);
}
// Colours the mark, unlike the plain opened event: the demand-only handlers include no
// show-succeeded event that could do it.
void Ads::InterstitialAdOpenedDemandOnlyEvent(const std::string& id) {
  log("ads: demand-only interstitial opened " + id);
  colour(ShowText, plat::colors::red);
}
void Ads::InterstitialAdClosedDemandOnlyEvent(const std::string& id) {
  log("ads: demand-only interstitial closed " + id);
}
