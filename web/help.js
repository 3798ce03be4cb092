// The page's How to play panel: the keys, what hurts, what helps, the
// bosses and the talents, each thing with its glyphs in the colours the game
// draws them, in English and in Chinese. The facts are README.md's "How to
// play", shortened. page.js calls fliplineHelp(element, lang) to fill the
// panel in the page's language.
'use strict';

window.fliplineHelp = (() => {
  // The terminal's palette (page.js gives xterm the same colours): the
  // game's colours by their names in the game's code.
  const kColours = {
    white: '#ffffff',
    grey: '#c0c0c0',
    darkGrey: '#808080',
    red: '#ff0000',
    darkRed: '#800000',
    green: '#00ff00',
    yellow: '#ffff00',
    darkYellow: '#808000',
    blue: '#0000ff',
    magenta: '#ff00ff',
    cyan: '#00ffff',
    darkCyan: '#008080',
  };

  // A run of glyphs: [colour, text] pairs, or the names of keys.
  const g = (...pairs) => ({ glyphs: pairs });
  const keys = (...names) => ({ keys: names });

  // What the game is, before the sections.
  const kGame = {
    en: 'Seven waves: monsters, a boss, monsters, a boss, monsters, a boss, monsters. Get out of the way of what comes from the right: jump over it, flip under the line, nudge aside. A death starts the wave again.',
    zh: '一共七波：怪物、BOSS、怪物、BOSS、怪物、BOSS、怪物。躲开从右边来的东西：跳过去，翻到线下，或左右稍微移动。死了就从本波开头重来。',
  };

  // Each section: its title, a line before its rows (or null), and rows of
  // what is drawn (or pressed) and what it is. The labels of the item boxes
  // and the talents' names are the game's own in each language.
  const kSections = [
    {
      title: { en: 'Keys', zh: '按键' },
      intro: null,
      rows: [
        [keys('↑', 'W', 'K'), { en: 'jump; again in the air for the next stage; under the line: back on top', zh: '跳跃；在空中再按一次跳下一段；在线下时翻回线上' }],
        [keys('↓', 'S', 'J'), { en: 'flip under the ground line', zh: '翻到地面线下方' }],
        [keys('←', '→', 'A', 'D', 'H', 'L'), { en: 'nudge; the figure springs back when you let go', zh: '些微移动，松手即返回' }],
        [keys('Space'), { en: 'pause; any key goes on', zh: '暂停，按任意键继续' }],
        [keys('?', 'F1'), { en: 'help', zh: '帮助' }],
        [keys('q', 'Esc'), { en: 'quit (y to confirm)', zh: '退出（按 y 确认）' }],
        [keys('y', 'n'), { en: 'take or refuse the new talent after a boss', zh: '打败 BOSS 后接受或拒绝新天赋' }],
      ],
    },
    {
      title: { en: 'What hurts', zh: '会伤人的' },
      intro: {
        en: 'You start with 100 hit points; they come back by themselves. A touch costs the number shown.',
        zh: '开始时血量为 100，会自动恢复。碰到一次扣括号里的血量。',
      },
      rows: [
        [g(['darkGrey', '●'], ['red', '●']), { en: 'charger: walks in, turns red, charges (15)', zh: '冲锋怪：走进来，变红后向左猛冲（15）' }],
        [g(['yellow', '↑←┼→↓']), { en: 'spinner (20)', zh: '旋转怪（20）' }],
        [g(['red', '◎'], ['blue', ' ═══']), { en: 'turret: harmless itself, fires a beam (25, pushes you left)', zh: '炮台：本身无害，会发射光束（25，把你推向左边）' }],
        [g(['cyan', '﹝○﹞'], ['blue', '〔●〕']), { en: 'floater: a box with a circle always hurts (15)', zh: '浮游怪：框里是圆圈的都会伤人（15）' }],
        [g(['yellow', '﹝○﹞'], ['red', '﹝○﹞']), { en: "boss 1's homing shot (10) and splitting shot (15 each)", zh: 'BOSS 1 的追踪弹（10）和分裂弹（每颗 15）' }],
        [g(['white', '▃'], ['cyan', '▍'], ['yellow', '▃']), { en: "boss 2's bouncing bombs (15)", zh: 'BOSS 2 会弹跳的炸弹（15）' }],
        [
          g(['green', '●'], ['cyan', '●*'], ['red', '●'], ['yellow', '●<'], ['magenta', '●X']),
          {
            en: "boss 3's shots: plain (10), frost (15, slows you), heavy (20), seeking (10), poison (5, no healing)",
            zh: 'BOSS 3 的子弹：普通（10）、冰冻（15，减速）、重弹（20）、追踪（10）、毒弹（5，停止回血）',
          },
        ],
        [g(['white', '███']), { en: "the bosses' strikes (20) and boss 3's taunt banner (25)", zh: 'BOSS 的打击（20）和 BOSS 3 的嘲讽横幅（25）' }],
      ],
    },
    {
      title: { en: 'What helps', zh: '有帮助的' },
      intro: {
        en: 'Boxes with letters are items: touch one to take it.',
        zh: '框里是字的是道具，碰到就能拿到。',
      },
      rows: [
        [g(['green', { en: '﹝HP﹞', zh: '﹝血﹞' }]), { en: '20 hit points; ends poison and slow motion', zh: '加 20 血量，解除中毒和减速' }],
        [g(['darkCyan', { en: '﹝XP﹞', zh: '﹝忍﹞' }]), { en: '20 experience', zh: '加 20 经验' }],
        [g(['magenta', { en: '﹝Dt﹞', zh: '﹝镖﹞' }]), { en: 'darts that fly at the boss (boss waves)', zh: '飞镖，飞向 BOSS（只在 BOSS 波出现）' }],
        [g(['red', { en: '﹝Fi﹞', zh: '﹝火﹞' }]), { en: 'fire orbs: kill a monster ahead or hit the boss', zh: '火球：消灭前方的怪物或打 BOSS' }],
        [g(['cyan', { en: '﹝Wa﹞', zh: '﹝水﹞' }]), { en: 'water drops: kill what they meet, hit the boss', zh: '水滴：消灭碰到的东西，也能打 BOSS' }],
        [g(['white', { en: '﹝Wi﹞', zh: '﹝风﹞' }]), { en: 'wind: you smash what you touch; a blast clears the screen', zh: '风：碰到什么就击碎什么，冲击波清空屏幕' }],
        [g(['blue', { en: '﹝Th﹞', zh: '﹝雷﹞' }]), { en: 'thunder: you smash what you touch; a strike at its end', zh: '雷：碰到什么就击碎什么，结束时一记雷击' }],
        [g(['yellow', { en: '﹝Mg﹞', zh: '﹝磁﹞' }]), { en: 'magnet: every gem flies to you', zh: '磁铁：所有宝石都飞向你' }],
        [g(['yellow', '◆'], ['grey', '◆']), { en: 'gems: 2 and 1 experience; 300 experience gives a level', zh: '宝石：经验 2 和 1；经验满 300 升一级' }],
      ],
    },
    {
      title: { en: 'The bosses', zh: 'BOSS' },
      intro: {
        en: "Only darts, fire orbs, water drops, the wind's blast and the thunder's strike hurt a boss. Its bar is on row 4.",
        zh: '只有飞镖、火球、水滴、风的冲击波和雷击能伤到 BOSS。第 4 行是它的血条。',
      },
      rows: [
        [
          g(['white', '●●'], ['red', ')██('], ['white', '……']),
          {
            en: 'boss 1 roams: cyan sprays floaters, yellow fires homing shots, dark red splitting shots; be elsewhere when its crosshair ︻【】︼ locks on',
            zh: 'BOSS 1 到处移动：变青色喷出浮游怪，变黄色发射追踪弹，变暗红色发射分裂弹；准星 ︻【】︼ 锁定后要赶快躲开',
          },
        ],
        [
          g(['magenta', '◥'], ['yellow', 'JJJ'], ['white', '>']),
          {
            en: 'boss 2 is artillery: marks ×/＋ fill their rows and columns with █; ▼ ▲ follow you, stop, and strike there; bombs',
            zh: 'BOSS 2 是炮兵：×/＋ 标记所在的整行整列变成 █；▼ ▲ 跟着你，停下后打击那里；还会扔炸弹',
          },
        ],
        [
          g(['green', '●-'], ['white', ' ●●●']),
          {
            en: 'boss 3 is a turret that follows your row; its taunt banner races left: jump over it or flip under',
            zh: 'BOSS 3 是跟着你所在行上下移动的炮台；嘲讽横幅向左冲来：跳过去或翻到线下',
          },
        ],
      ],
    },
    {
      title: { en: 'Talents', zh: '天赋' },
      intro: {
        en: 'You start with Shield. After each boss, y takes the talent offered, n keeps yours. The figure has your talent\'s colour.',
        zh: '开始时的天赋是小无敌。每打败一个 BOSS，按 y 换成新天赋，按 n 保留原来的。人物的颜色就是天赋的颜色。',
      },
      rows: [
        [g(['white', { en: '● Shield', zh: '● 小无敌' }]), { en: 'nothing hurts you for 20 ticks after a hit (6 without it)', zh: '受伤后 20 帧内不再受伤（没有它时为 6 帧）' }],
        [g(['darkYellow', { en: '● Warp', zh: '● 瞬跳' }]), { en: 'jumps and flips move you at once', zh: '跳跃和翻转立刻到位' }],
        [g(['cyan', { en: '● Hover', zh: '● 空之舞' }]), { en: 'a third jump stage that floats for 30 ticks', zh: '第三段跳，悬浮 30 帧' }],
        [g(['magenta', { en: '● 3-jump', zh: '● 三段跳' }]), { en: 'a third, strong jump stage', zh: '第三段强力跳跃' }],
        [g(['red', { en: '● Anti-grav', zh: '● 反重力跳跃' }]), { en: 'under the line, down jumps downward', zh: '在线下时，按下键向下跳' }],
      ],
    },
  ];

  const said = (text, lang) => (typeof text === 'string' ? text : text[lang]);

  function cell(what, lang) {
    const th = document.createElement('th');
    th.scope = 'row';
    if (what.keys) {
      for (const name of what.keys) {
        const kbd = document.createElement('kbd');
        kbd.textContent = name === 'Space' && lang === 'zh' ? '空格' : name;
        th.append(kbd);
      }
    } else {
      th.className = 'glyphs';
      for (const [colour, text] of what.glyphs) {
        const span = document.createElement('span');
        span.style.color = kColours[colour];
        span.textContent = said(text, lang);
        th.append(span);
      }
    }
    return th;
  }

  // Fills element with the panel in lang ('en' or 'zh').
  return function fill(element, lang) {
    element.replaceChildren();
    element.lang = lang === 'zh' ? 'zh-CN' : 'en';
    const game = document.createElement('p');
    game.textContent = kGame[lang];
    element.append(game);
    for (const section of kSections) {
      const h = document.createElement('h3');
      h.textContent = section.title[lang];
      element.append(h);
      if (section.intro !== null) {
        const p = document.createElement('p');
        p.textContent = section.intro[lang];
        element.append(p);
      }
      const table = document.createElement('table');
      for (const [what, meaning] of section.rows) {
        const tr = table.insertRow();
        tr.append(cell(what, lang));
        tr.insertCell().textContent = said(meaning, lang);
      }
      element.append(table);
    }
  };
})();
