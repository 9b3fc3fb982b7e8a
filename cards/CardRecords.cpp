/*
 * Makes each record autoreleased, so a caller keeps one by holding it.
 */
#include "cards/CardRecords.h"

card* card::create() { return eng::createAutoreleased<card>(); }

cardDetails* cardDetails::create() { return eng::createAutoreleased<cardDetails>(); }

undoData* undoData::create() { return eng::createAutoreleased<undoData>(); }
