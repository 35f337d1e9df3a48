// The search box: suggestions from /api/search as you type, chosen by pointer or keys
// (Up/Down move, Enter chooses, Escape closes). Without the network, `local(text)`
// gives the places kept in the browser (favourites, recent, the kept week's).

const kDelayMs = 120;   // typing pause before asking

export function setup_search(input, list, on_choose, local = () => []) {
  let results = [];
  let active = -1;
  let timer = 0;
  let pending = null;   // AbortController of the request in flight
  let asked = '';

  function close() {
    list.hidden = true;
    list.replaceChildren();
    input.setAttribute('aria-expanded', 'false');
    input.removeAttribute('aria-activedescendant');
    results = [];
    active = -1;
  }

  function mark(i) {
    active = i;
    const options = [...list.querySelectorAll('[role=option]')];
    options.forEach((li, k) => li.setAttribute('aria-selected', String(k === i)));
    if (i >= 0) {
      input.setAttribute('aria-activedescendant', options[i].id);
      options[i].scrollIntoView({ block: 'nearest' });
    } else {
      input.removeAttribute('aria-activedescendant');
    }
  }

  function show(items, note = '') {
    results = items;
    list.replaceChildren(...items.map((r, i) => {
      const li = document.createElement('li');
      li.id = `suggestion-${i}`;
      li.setAttribute('role', 'option');
      li.setAttribute('aria-selected', 'false');
      li.className = r.kind === 'station' ? 'station' : 'place';
      const name = document.createElement('span');
      name.className = 'name';
      name.textContent = r.name;
      const where = document.createElement('span');
      where.className = 'where';
      const kind = { station: 'tide station', town: 'town', zip: 'ZIP code' }[r.kind] ?? null;
      where.textContent = [kind, r.area, r.region, r.kind === 'town' || r.kind === 'zip' ? r.country : null]
        .filter(Boolean).join(' · ');
      li.append(name, where);
      // pointerdown, not click: it comes before the input's blur.
      li.addEventListener('pointerdown', (e) => { e.preventDefault(); choose(i); });
      return li;
    }));
    if (items.length === 0 || note) {
      const li = document.createElement('li');
      li.className = 'empty';
      li.setAttribute('role', 'presentation');
      li.textContent = items.length === 0 ? (note ? `${note} None of them is called so.` : 'No place or station of that name.')
                                          : note;
      if (note && items.length) list.prepend(li); else list.append(li);
    }
    list.hidden = false;
    input.setAttribute('aria-expanded', 'true');
    active = -1;
  }

  function choose(i) {
    const r = results[i];
    if (!r) return;
    close();
    input.value = r.name;
    asked = r.name;
    on_choose(r);
  }

  async function ask(text) {
    pending?.abort();
    pending = new AbortController();
    try {
      const res = await fetch(`/api/search?q=${encodeURIComponent(text)}`, { signal: pending.signal });
      const body = await res.json();
      if (input.value.trim() !== text) return;   // typed on meanwhile
      if (!res.ok) throw new Error(body.error || res.statusText);
      show(Array.isArray(body) ? body : body.results ?? []);
    } catch (e) {
      if (e.name === 'AbortError') return;
      if (input.value.trim() !== text) return;
      // No network (or no answer): the places this browser keeps.
      if (e instanceof TypeError || navigator.onLine === false) {
        show(local(text), 'Offline: places kept in this browser.');
      } else {
        close();
      }
    }
  }

  input.addEventListener('input', () => {
    clearTimeout(timer);
    const text = input.value.trim();
    if (text === '' ) { pending?.abort(); close(); asked = ''; return; }
    if (text === asked) return;
    timer = setTimeout(() => { asked = text; ask(text); }, kDelayMs);
  });

  input.addEventListener('keydown', (e) => {
    if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      if (list.hidden) return;
      e.preventDefault();
      const n = results.length;
      if (n === 0) return;
      mark(e.key === 'ArrowDown' ? (active + 1) % n : (active - 1 + n) % n);
    } else if (e.key === 'Enter') {
      if (!list.hidden && results.length > 0) {
        e.preventDefault();
        choose(active >= 0 ? active : 0);
      }
    } else if (e.key === 'Escape') {
      if (!list.hidden) { e.preventDefault(); close(); }
    }
  });

  input.addEventListener('blur', () => close());
}
