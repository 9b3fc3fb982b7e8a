/*
 * Launches the application with different answers about advertisements and consent and checks
 * which scene comes first, then the search paths, frame interval and design size that launching
 * leaves behind. The cross-promotion comes first only when advertisements are supported, the
 * consent text is not "0" and app-open advertisements are off. In the other cases the splash does.
 */
#include "app/AppDelegate.h"

#include "tests/app/HostedScreenTest.h"
#include "app/CrossAds.h"

namespace {

using StartUpTest = HostedScreenTest;

TEST_F(StartUpTest, TheFirstSceneIsTheSplashUnlessAConsentingPlayerGetsNoAppOpenAds) {
    struct Case {
        bool adsSupported;
        const char* consent;
        int appOpenAdsEnabled;
        bool splashFirst;
    };
    const Case cases[] = {
        {false, "1", 0, true},  // without advertisements, whatever the consent
        {true, "0", 0, true},   // consent not asked yet
        {true, "1", 1, true},   // app-open advertisements on
        {true, "1", 0, false},
        {true, "", 0, false},   // any other consent text counts as given
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("consent \"") + c.consent + "\", app-open " + std::to_string(c.appOpenAdsEnabled) +
                     (c.adsSupported ? "" : ", no advertisements"));
        eng::Director::getInstance()->reset();
        // The record must be dropped in each round, or bAppOpenAd would carry over from the round
        // before. The advertisement switch is a static and is set anew after the reset.
        gameData::resetForTests();
        gameData::bAdSupported = c.adsSupported;
        host->setAnswer("QueryConsent", std::string(c.consent));
        host->setAnswer("isAppOpenAdEnabled", c.appOpenAdsEnabled);
        host->setAnswer("getFileDir", std::string("/host/files"));

        AppDelegate app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        advance(1.0 / 60);
        EXPECT_EQ(runningLayer<SplashScene>() != nullptr, c.splashFirst);
        EXPECT_EQ(runningLayer<CrossAds>() != nullptr, !c.splashFirst);
        EXPECT_EQ(gameData::getData()->bAppOpenAd, c.appOpenAdsEnabled != 0);
    }
    // Each path appears once although the loop launched five times in one process, so a launch
    // does not pile its paths onto those of the last. The folder named by the host stands first.
    EXPECT_EQ(eng::FileUtils::getInstance()->getSearchPaths(),
              (std::vector<std::string>{"/host/files", "ads1", "gfx", "fonts"}));
    const eng::Director& director = *eng::Director::getInstance();
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(director.getView()->getDesignResolutionSize(), eng::Size(1280, 800));
    EXPECT_EQ(director.getView()->getResolutionPolicy(), eng::ResolutionPolicy::EXACT_FIT);
}

}  // namespace
