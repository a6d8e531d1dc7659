/*
 * Builds a catalogue item from its data, leaving its three stored flags false.
 */
#include "progress/StoreItem.h"

namespace Korvanta {

StoreItem::StoreItem(std::string name_, int price_, bool watchAd_, bool completeChallenge_)
    : name(std::move(name_)), price(price_), watchAd(watchAd_), completeChallenge(completeChallenge_) {}

}  // namespace Korvanta
