// Makes rise_set_2026.csv: every rise and set of the Sun and the Moon in each
// local day of 2026 at five places, from astronomy-engine. Run once:
//   npm ci && npm run make-rise-set
//
// Bodies: "sun" and "moon" by SearchRiseSet (upper limb on the horizon with
// 34' of refraction, the Moon seen from the place); "moon_h50" the Moon with
// its upper limb 50' below the airless horizon, the horizon quillby lowers for
// both bodies. lowest and highest: the least and greatest height of the upper
// limb above that horizon in the day, arcminutes, sampled every 5 minutes.
'use strict';
const fs = require('fs');
const Astronomy = require('astronomy-engine');

// name, latitude and longitude (degrees, east positive), standard zone (hours
// west), and whether the US daylight-time rule of 2026 applies.
const places = [
    {name: 'anchorage', lat: 61 + 13 / 60, lon: -(149 + 54 / 60), zone: 9, us_dst: true},
    {name: 'fairbanks', lat: 64 + 50 / 60, lon: -(147 + 43 / 60), zone: 9, us_dst: true},
    {name: 'utqiagvik', lat: 71 + 17 / 60, lon: -(156 + 47 / 60), zone: 9, us_dst: true},
    {name: 'guam', lat: 13 + 28 / 60, lon: 144 + 45 / 60, zone: -10, us_dst: false},
    {name: 'majuro', lat: 7 + 5 / 60, lon: 171 + 23 / 60, zone: -12, us_dst: false},
];

const kRadiusKm = {Sun: 695700.0, Moon: 1737.4};
const kSteps = 288;   // samples of a day: every 5 minutes

// Daylight time as the rows take it: in force at 16:00 standard time of the
// day, 2026 March 8 to October 31.
function in_dst(place, month, day) {
    if (!place.us_dst) return false;
    const n = month * 100 + day;
    return n >= 308 && n <= 1031;
}

// Height of the body's upper limb above a horizon `depression_deg` below the
// airless one, degrees, at time t.
function limb_height(body, observer, t, depression_deg) {
    const q = Astronomy.Equator(body, t, observer, true, true);
    const h = Astronomy.Horizon(t, observer, q.ra, q.dec);
    const radius_deg = Math.asin(kRadiusKm[body] / (q.dist * Astronomy.KM_PER_AU)) * 180 / Math.PI;
    return h.altitude + radius_deg + depression_deg;
}

// Every rise (direction +1) or set (-1) in [start, start + 1 day) by SearchRiseSet,
// as hours from start.
function search_events(body, observer, direction, start) {
    const found = [];
    const end = start.AddDays(1);
    let t = start;
    for (;;) {
        const left = end.ut - t.ut;
        if (left <= 0) break;
        const e = Astronomy.SearchRiseSet(body, observer, direction, t, left);
        if (!e || e.ut >= end.ut) break;
        found.push((e.ut - start.ut) * 24);
        t = e.AddDays(1 / 1440);
    }
    return found;
}

// The day's samples of limb_height, and the rises and sets where it changes
// sign between samples (halved to well under a second).
function sampled(body, observer, start, depression_deg) {
    const height = (days) => limb_height(body, observer, start.AddDays(days), depression_deg);
    const h = [];
    for (let k = 0; k <= kSteps; ++k) h.push(height(k / kSteps));
    const rises = [], sets = [];
    for (let k = 0; k < kSteps; ++k) {
        if ((h[k] >= 0) === (h[k + 1] >= 0)) continue;
        let lo = k / kSteps, hi = (k + 1) / kSteps;
        const up_at_lo = h[k] >= 0;
        for (let i = 0; i < 24; ++i) {
            const mid = (lo + hi) / 2;
            if ((height(mid) >= 0) === up_at_lo) lo = mid; else hi = mid;
        }
        (up_at_lo ? sets : rises).push((lo + hi) / 2 * 24);
    }
    return {h, rises, sets};
}

const hours = (list) => list.map((x) => x.toFixed(5)).join(';');
const arcmin = (deg) => (deg * 60).toFixed(1);

const lock = JSON.parse(fs.readFileSync(__dirname + '/package-lock.json', 'utf8'));
console.log('# rise and set in each local day of 2026 (local clock hours), made by make_rise_set.js with');
console.log('# astronomy-engine ' + lock.packages['node_modules/astronomy-engine'].version +
            '; state: up or down all day; lowest/highest: arcminutes above the horizon');
console.log('place,date,body,rises,sets,state,lowest,highest');
for (const place of places) {
    const observer = new Astronomy.Observer(place.lat, place.lon, 0);
    for (let d = new Date(Date.UTC(2026, 0, 1)); d.getUTCFullYear() === 2026; d.setUTCDate(d.getUTCDate() + 1)) {
        const zone = place.zone - (in_dst(place, d.getUTCMonth() + 1, d.getUTCDate()) ? 1 : 0);
        const start = Astronomy.MakeTime(new Date(d.getTime() + zone * 3600e3));
        const date = d.toISOString().slice(0, 10);
        const rows = [
            ['sun', 'Sun', 34 / 60, true],
            ['moon', 'Moon', 34 / 60, true],
            ['moon_h50', 'Moon', 50 / 60, false],
        ];
        for (const [name, body, depression, by_search] of rows) {
            const s = sampled(body, observer, start, depression);
            const rises = by_search ? search_events(body, observer, +1, start) : s.rises;
            const sets = by_search ? search_events(body, observer, -1, start) : s.sets;
            let state = '';
            if (rises.length === 0 && sets.length === 0) state = s.h[0] >= 0 ? 'up' : 'down';
            console.log([place.name, date, name, hours(rises), hours(sets), state,
                         arcmin(Math.min(...s.h)), arcmin(Math.max(...s.h))].join(','));
        }
    }
}
