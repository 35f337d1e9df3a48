// The page's date rules, URL form and position arithmetic (src/web/page/state.js),
// run in node: the module touches no document.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  add_days, at_of_position, browser_zone, date_ranges, is_station, page_query_of, parse_date, parse_year,
  position_target, query_of, range_text, readable_target, standard_zone_hours, state_from_query, target_of_result,
} from '../../../src/web/page/state.js';

test('dates: MM-DD of the year, 29 February only in leap years', () => {
  const cases = [
    // text, year, the date or null for a refusal
    ['06-21', 2026, [6, 21]], ['6-1', 2026, [6, 1]], ['12-31', 2026, [12, 31]],
    ['02-29', 2024, [2, 29]], ['02-29', 2000, [2, 29]], ['02-29', 2100, null], ['02-29', 1900, null],
    ['04-31', 2026, null], ['13-01', 2026, null], ['00-10', 2026, null], ['06-00', 2026, null],
    ['June 21', 2026, null], ['06-21-2026', 2026, null], ['', 2026, null],
  ];
  for (const [text, year, want] of cases) {
    const got = parse_date(text, year);
    if (want === null) assert.ok(got.error, `${text} ${year}: refused`);
    else assert.deepEqual([got.month, got.day], want, `${text} ${year}`);
  }
  for (const [text, ok] of [['1900', true], ['2100', true], ['1899', false], ['2101', false], ['26', false], ['20x6', false]]) {
    assert.equal(!parse_year(text).error, ok, `year ${text}`);
  }
});

test('a day forth and back crosses months and years, not the years 1900..2100', () => {
  const cases = [
    [[12, 31, 2026], +1, [1, 1, 2027]], [[1, 1, 2027], -1, [12, 31, 2026]],
    [[2, 28, 2024], +1, [2, 29, 2024]], [[2, 28, 2026], +1, [3, 1, 2026]],
    [[12, 28, 2026], +6, [1, 3, 2027]], [[12, 31, 2100], +1, null], [[1, 1, 1900], -1, null],
  ];
  for (const [[m, d, y], delta, want] of cases) {
    const got = add_days(m, d, y, delta);
    assert.deepEqual(got && [got.month, got.day, got.year], want, `${m}-${d}-${y} ${delta}`);
  }
});

test('the browser\'s position as at=DDMM,DDDMM, north and west positive', () => {
  const cases = [
    [40.2667, -76.8833, '4016,7653'], [52.52, 13.405, '5231,-1324'], [-33.8688, 151.2093, '-3352,-15113'],
    [40.99999, -0.00001, '4100,0'], [0.5, -179.9999, '30,18000'],
    [64.8378, -147.7164, '6450,14743'], [89.999, 10, '8959,-1000'], [-90, 0, '-8959,0'],
    [13.4443, 144.7937, '1327,-14448'],
  ];
  for (const [lat, lon, want] of cases) assert.equal(at_of_position(lat, lon), want, `${lat},${lon}`);
});

test('the zone of standard time from the clock, in hours west, in either hemisphere', () => {
  const saved = process.env.TZ;
  try {
    for (const [zone, want] of [['America/New_York', 5], ['Europe/Berlin', -1], ['Australia/Sydney', -10],
                                ['America/Phoenix', 7], ['UTC', 0], ['Pacific/Guam', -10],
                                ['Pacific/Kiritimati', -14], ['Pacific/Pago_Pago', 11]]) {
      process.env.TZ = zone;
      assert.equal(standard_zone_hours(2026), want, zone);
    }
  } finally {
    if (saved === undefined) delete process.env.TZ; else process.env.TZ = saved;
  }
});

test('"Use my location": the browser\'s IANA zone as tz, the hours of its clock without one', () => {
  const saved = process.env.TZ;
  try {
    for (const [zone, tz, want] of [
      // the clock, the zone the browser gives, the target's zone parameter
      ['Europe/Berlin', 'Europe/Berlin', { tz: 'Europe/Berlin' }], ['Europe/Berlin', null, { zone: '-1' }],
      ['America/New_York', null, { zone: '5' }], ['Australia/Sydney', 'Australia/Sydney', { tz: 'Australia/Sydney' }],
    ]) {
      process.env.TZ = zone;
      assert.equal(browser_zone(), zone, `the zone of the clock ${zone}`);
      assert.deepEqual(position_target(52.52, 13.405, tz, 2026), { key: 'at', value: '5231,-1324', ...want },
                       `${zone}, ${tz}`);
    }
  } finally {
    if (saved === undefined) delete process.env.TZ; else process.env.TZ = saved;
  }
});

test('the URL: the API\'s parameters in one order, defaults left out, read back the same', () => {
  const cases = [
    [{ target: { key: 'place-id', value: '7,4,6' }, date: '06-21', year: '2026', kind: '2', tide: null },
     'place-id=7,4,6&date=06-21&year=2026'],
    [{ target: { key: 'station', value: 'Reedy Point' }, date: '01-05', year: '1900', kind: '1', tide: 'off' },
     'station=Reedy%20Point&date=01-05&year=1900&kind=1&tide=off'],
    [{ target: { key: 'at', value: '5231,-1324', zone: '-1' }, date: '12-31', year: '2100', kind: '0', tide: null },
     'at=5231,-1324&zone=-1&date=12-31&year=2100&kind=0'],
    [{ target: { key: 'station', value: 'A&B+C' }, date: '06-21', year: '2026', kind: '2', tide: null },
     'station=A%26B%2BC&date=06-21&year=2026'],
    [{ target: { key: 'town', value: 'lancaster-pennsylvania-us' }, date: '06-21', year: '2026', kind: '2', tide: null },
     'town=lancaster-pennsylvania-us&date=06-21&year=2026'],
    [{ target: { key: 'at', value: '5231,-1324', tz: 'Europe/Berlin' }, date: '03-20', year: '2026', kind: '2',
       tide: 'off' },
     'at=5231,-1324&tz=Europe/Berlin&date=03-20&year=2026&tide=off'],
    [{ target: { key: 'at', value: '-3352,-15113', tz: 'Etc/GMT+5' }, date: '03-20', year: '2026', kind: '2', tide: null },
     'at=-3352,-15113&tz=Etc/GMT%2B5&date=03-20&year=2026'],
  ];
  for (const [state, query] of cases) {
    assert.equal(query_of(state), query);
    assert.deepEqual(state_from_query(`?${query}`), { ...state, view: 'day', classic: false }, query);
  }
  // The page's own view and chart follow the API's parameters in its URL, never in the API's query.
  const week = { ...cases[0][0], view: 'week', classic: true };
  assert.equal(page_query_of(week), 'place-id=7,4,6&date=06-21&year=2026&view=week&chart=classic');
  assert.equal(query_of(week), 'place-id=7,4,6&date=06-21&year=2026');
  assert.deepEqual(state_from_query(`?${page_query_of(week)}`), week);
  assert.equal(state_from_query('?view=year').view, 'day', 'an unknown view is the day');
  assert.equal(query_of(cases[0][0], { what: 'events,labels' }), 'place-id=7,4,6&date=06-21&year=2026&what=events,labels');
});

test('a search result charted as a place, a coastal station by name, a database station by id, a town by its slug', () => {
  const cases = [
    [{ id: 'miami-florida-us', param: 'town', name: 'Miami', kind: 'town' }, { key: 'town', value: 'miami-florida-us' }, false],
    [{ id: '17601', param: 'town', name: '17601', kind: 'zip' }, { key: 'town', value: '17601' }, false],
    [{ id: '7,4,6', name: 'Harrisburg', kind: 'place' }, { key: 'place-id', value: '7,4,6' }, false],
    [{ id: '21,1,6', name: 'Reedy Point', kind: 'station' }, { key: 'station', value: 'Reedy Point' }, true],
    [{ id: 1234, name: 'Sandy Hook', kind: 'station' }, { key: 'station-id', value: '1234' }, true],
  ];
  cases.push([{ id: 'lancaster-england-gb', param: 'town', name: 'Lancaster', kind: 'town' },
              { key: 'town', value: 'lancaster-england-gb' }, false],
             [{ id: '17601', param: 'town', name: '17601', kind: 'zip' }, { key: 'town', value: '17601' }, false],
             [{ id: '21,1,6', param: 'place-id', name: 'Reedy Point', kind: 'station' }, { key: 'station', value: 'Reedy Point' }, true]);
  for (const [result, target, station] of cases) {
    assert.deepEqual(target_of_result(result), target, result.name);
    assert.equal(is_station({ target }), station, result.name);
  }
});

test('a link in words names the same site; a week is cut into ranges of one year', () => {
  const place = { name: 'Harrisburg', list: 'Dauphin G-H' };
  assert.deepEqual(readable_target(place, { key: 'place-id', value: '7,4,6' }),
                   { key: 'place', value: 'Harrisburg, Dauphin G-H' });
  assert.equal(page_query_of({ target: { key: 'place', value: 'Harrisburg, Dauphin G-H' }, date: '06-21', year: '2026' }),
               'place=Harrisburg,%20Dauphin%20G-H&date=06-21&year=2026');
  assert.equal(readable_target({ name: 'Kodiak', list: null }, { key: 'station-id', value: 'noaa/9457292' }), null,
               'a station\'s name may be several stations\'');
  assert.equal(readable_target({ name: null }, { key: 'at', value: '4016,7653' }), null, 'a position has no name');
  assert.deepEqual(readable_target({ name: 'Lancaster', slug: 'lancaster-england-gb' }, { key: 'town', value: '2644972' }),
                   { key: 'town', value: 'lancaster-england-gb' }, 'a town by its slug');
  assert.equal(page_query_of({ target: { key: 'town', value: 'lancaster-pennsylvania-us' }, date: '06-21', year: '2026' }),
               'town=lancaster-pennsylvania-us&date=06-21&year=2026');
  assert.deepEqual(date_ranges(6, 21, 2026, 7).map(range_text), ['06-21..06-27']);
  assert.deepEqual(date_ranges(12, 28, 2026, 7), [{ year: 2026, from: '12-28', to: '12-31' },
                                                  { year: 2027, from: '01-01', to: '01-03' }]);
  assert.deepEqual(date_ranges(12, 30, 2100, 7).map(range_text), ['12-30..12-31'], 'not past 2100');
});
