/*
 * Leaves the cross-promotion screen by picture and by back key, with and without app-open ads, and
 * checks which scene runs next.
 */
#include "app/CrossAds.h"

#include "tests/app/HostedScreenTest.h"

namespace {

using CrossAdsTest = HostedScreenTest;

TEST_F(CrossAdsTest, LeavingOpensTheMenuWithAppOpenAdsAndOtherwiseASplashThatLeadsToIt) {
    for (const bool appOpenAds : {true, false}) {
        for (const bool byBackKey : {false, true}) {
            SCOPED_TRACE(std::string(appOpenAds ? "app-open ads" : "no app-open ads") +
                         (byBackKey ? ", back key" : ", main picture"));
            // Drops the scenes of the previous combination, so a menu left running there cannot
            // satisfy this one.
            eng::Director::getInstance()->reset();
            gameData::getData()->bAppOpenAd = appOpenAds;
            host->setAnswer("isAppOpenAd", 2);
            runScene(CrossAds::create());
            byBackKey ? pressBack() : tapAt(300, 400);
            advance(1.0 / 60);
            if (appOpenAds) {
                EXPECT_NE(runningLayer<Solitairescene>(), nullptr);
                continue;
            }
            ASSERT_NE(runningLayer<SplashScene>(), nullptr);
            // The splash moves on to the menu only after its polling interval.
            advance(SplashScene::pollSeconds);
            EXPECT_NE(runningLayer<Solitairescene>(), nullptr);
        }
    }
}

}  // namespace
