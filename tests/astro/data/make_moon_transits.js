// Writes moon_transits.csv: every upper and lower transit of the Moon (hour
// angle 0 and 12 h) for five places from 1993-12-30 to 1995-01-03 UTC, by
// astronomy-engine's SearchHourAngle. Run once (npm ci && node make_moon_transits.js);
// the tests read the table, not this script.
'use strict';
const fs = require('fs');
const path = require('path');
const A = require('astronomy-engine');

// name, latitude and longitude as DDMM (north and west positive), zone hours west.
const places = [
    ['Harrisburg', 4016, 7653, 5],
    ['Seattle', 4736, 12220, 8],
    ['Honolulu', 2118, 15751, 10],
    ['Perth', -3157, -11551, -8],
    ['Reykjavik', 6408, 2156, 0],
];

function degrees(ddmm) {
    const d = Math.trunc(ddmm / 100);
    return d + (ddmm - d * 100) / 60;
}

const start = new Date(Date.UTC(1993, 11, 30));
const end = new Date(Date.UTC(1995, 0, 3));
const lines = [
    '# Moon transits by astronomy-engine ' + JSON.parse(fs.readFileSync(path.join(path.dirname(require.resolve('astronomy-engine')), 'package.json'))).version +
        ' SearchHourAngle; written by make_moon_transits.js',
    '# place,latitude_ddmm,longitude_ddmm,zone_hours,kind,utc',
];
for (const [name, lat, lon, zone] of places) {
    const observer = new A.Observer(degrees(lat), -degrees(lon), 0);
    for (const [kind, hourAngle] of [['upper', 0], ['lower', 12]]) {
        let t = A.MakeTime(start);
        for (;;) {
            const ev = A.SearchHourAngle(A.Body.Moon, observer, hourAngle, t, +1);
            if (ev.time.date >= end) break;
            const seconds = Math.round(ev.time.date.getTime() / 1000);
            const iso = new Date(seconds * 1000).toISOString().replace('.000Z', 'Z');
            lines.push([name, lat, lon, zone, kind, iso].join(','));
            t = ev.time.AddDays(0.5);
        }
    }
}
fs.writeFileSync(path.join(__dirname, 'moon_transits.csv'), lines.join('\n') + '\n');
