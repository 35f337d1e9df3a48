// Favourite and recent places, kept in the browser (localStorage, or any object
// with getItem and setItem): each {target, name}, the target as in state.js.

const kFavourites = 'quillby.favourites';
const kRecent = 'quillby.recent';
export const kRecentMax = 8;
export const kFavouritesMax = 50;

export function target_key(target) {
  if (!target) return '';
  return [target.key, target.value, target.zone ?? '', target.tz ?? ''].join('|');
}

function read(storage, name) {
  try {
    const list = JSON.parse(storage?.getItem(name) ?? '[]');
    return Array.isArray(list) ? list.filter((p) => p?.target?.key && typeof p.name === 'string') : [];
  } catch {
    return [];
  }
}

function write(storage, name, list) {
  try { storage?.setItem(name, JSON.stringify(list)); } catch { /* storage full or off */ }
}

export const favourites = (storage) => read(storage, kFavourites);
export const recent = (storage) => read(storage, kRecent);

export function is_favourite(storage, target) {
  const k = target_key(target);
  return favourites(storage).some((p) => target_key(p.target) === k);
}

// Adds the place to the favourites, or takes it away; returns whether it now is one.
export function toggle_favourite(storage, target, name) {
  const k = target_key(target);
  const list = favourites(storage);
  const at = list.findIndex((p) => target_key(p.target) === k);
  if (at >= 0) list.splice(at, 1);
  else list.push({ target, name });
  write(storage, kFavourites, list.slice(-kFavouritesMax));
  return at < 0;
}

// The place shown last comes first; the list keeps kRecentMax.
export function note_recent(storage, target, name) {
  const k = target_key(target);
  const list = recent(storage).filter((p) => target_key(p.target) !== k);
  list.unshift({ target, name });
  write(storage, kRecent, list.slice(0, kRecentMax));
}

// The kept places whose name holds `text` (any case), favourites first, each once,
// as search results: {name, area, kind, target, kept: true}.
export function search_kept(storage, text, extra = []) {
  const t = text.trim().toLowerCase();
  if (!t) return [];
  const seen = new Set();
  const out = [];
  for (const p of [...favourites(storage), ...recent(storage), ...extra]) {
    const k = target_key(p.target);
    if (seen.has(k) || !p.name.toLowerCase().includes(t)) continue;
    seen.add(k);
    out.push({ name: p.name, area: 'kept in this browser', kind: p.target.key.startsWith('station') ? 'station' : 'place',
               target: p.target, kept: true });
  }
  return out;
}
