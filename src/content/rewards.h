#pragma once
#include <initializer_list>

#include "content/builders.h"

namespace cumulo::content {

// The start-up object: created first in the scene so its start-up sequence
// runs before any other behaviour. Also hands the advert unit settings to the
// advert holders.
void buildStartup(SceneParts& parts);

// The death menu's video control asks the advert holder, which shows
// `reward` (the revival with the bonus) once the video has been watched.
void offerRevivalVideo(SceneParts& parts, eng::GameObject* videoButton, eng::GameObject* reward);
// Hearts for a video, once a day, in the coin shop.
void offerShopVideo(SceneParts& parts, eng::GameObject* coinShop);
// The two link rewards and the contact link, along the main menu's bottom edge.
void addLinkRewards(SceneParts& parts, eng::GameObject* mainMenu);
// The rating prompt (hidden), and the controls whose taps count towards it.
eng::GameObject* buildRatingPrompt(SceneParts& parts);
void countsTowardsRating(std::initializer_list<eng::GameObject*> controls, eng::GameObject* prompt);
// The full-screen advert. Build it last: it must cover everything.
void buildAdvertOverlay(SceneParts& parts);

}  // namespace cumulo::content
